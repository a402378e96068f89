// The unique famous generals: the ring's list, the gifts, and the challenge and persuasion fights.
#include "localserver/handlers/unique_generals.h"

#include "localserver/rules/claims.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/unique_generals.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/recruit.pb.h"
#include "rules/gates.h"

namespace localserver {
namespace {

using namespace protocol;

// Runs the requests about the unique generals, who are meant to have one master at a time. Gifts
// raise a lord's favour with a general; enough favour opens a challenge for a general without a
// master, or a persuasion against the master he has. A start request checks the conditions and
// stores the fight in the lord's share, and the result request reads it from there, settles it and
// clears it. Both kinds of fight use that one stored fight, told apart by its persuasion flag, so
// starting a new one replaces the old.
constexpr int kGifts = 2;

bool owns(const Lord& lord, int generalCfgId) {
    return std::ranges::count(lord.role().generalsdata(), generalCfgId, &GeneralData::cfgid) > 0;
}

RecruitLord& shareOf(Context& context) {
    return *context.lord().mutable_recruit();
}

/// The gifts and the fights are for a lord who has reached the feature's level.
void requireLevel(Context& context) {
    require(context.role().level() >= rules::kUniqueGeneralsLevel, "LEVEL_NOT_REACH");
}

void listGenerals(Context& context, const ZMWYMJUIRequest&, ZMWYMJUIResponse& response) {
    // An empty list means that popularity has not been settled in this world yet, so the first
    // look does it before any figures are read.
    if (context.view().recruit().popularity_size() == 0) settlePopularity(context.cfg, context.world(), context.dice);
    const Lord& lord = context.lord();
    const World& world = context.view();
    for (const tables::DianJiangTaiRow* entry : uniqueEntries(context.cfg)) {
        UniqueGeneralEntry& shown = *response.add_generaldata();
        shown.set_id(entry->id);
        // The master message is filled in either way; an empty name with role id 0 tells that
        // nobody holds the general.
        if (const Lord* master = masterOf(world, entry->generalId)) {
            shown.mutable_master()->set_name(master->role().name());
            shown.mutable_master()->set_roleid(master->role().roleid());
        } else {
            shown.mutable_master()->set_name("");
            shown.mutable_master()->set_roleid(0);
        }
        shown.set_favorability(favourOf(lord.recruit(), entry->generalId));
        shown.set_power(uniquePower(context.cfg, world, entry->generalId));
        shown.set_popularity(popularityOf(world, entry->generalId));
    }
}

/// A gift raises his favour and what the world thinks of him.
void giveGift(Context& context, const GeneralSwornRequest& request, GeneralSwornResponse& response) {
    requireLevel(context);
    const Gift gift = giftOf(statedCount(request.index(), kGifts));
    const int generalId = uniqueEntryOf(context.cfg, request.djtid()).generalId;
    RecruitLord& share = shareOf(context);
    // The count belongs to the lord and not to one general, so gifts to different generals use up
    // the same daily number.
    require(share.giftcount() < kGiftsADay, "GENERAL_FAVOR_COUNT_FULL");
    const int favour = favourOf(share, generalId);
    require(favour < kTopFavour, "GENERAL_FAVOR_FULL");
    spend(context.lord(), gift.cost);
    setFavour(share, generalId, favour + gift.favour);
    share.set_giftcount(share.giftcount() + 1);
    // Favour is the lord's own, popularity the whole world's; one gift adds the same amount to
    // both.
    addPopularity(context.world(), generalId, gift.favour);
    // Read back from the share, so the reply shows the favour as setFavour stored it.
    response.set_favorability(favourOf(share, generalId));
}

/// What both fights ask before they start, in this order.
void requireReadiness(Context& context, int generalId) {
    requireLevel(context);
    require(!owns(context.lord(), generalId), "GENERAL_HAS_RECRUITED");
    require(favourOf(shareOf(context), generalId) >= kFavourToFight, "GENERAL_CAN_NOT_CHALLENGE");
    // Stamina is only checked here; payForFight takes it when the fight ends.
    require(context.role().physical() >= kFightStamina, "PHYSICAL_NOT_ENOUGH");
}

/// Whatever its outcome, a fight costs its stamina.
void payForFight(Context& context) {
    // The lord may have used stamina elsewhere since the start, so no more than he has left is
    // taken and the end of the fight is not refused for want of it.
    spend(context.lord(), {tables::kStamina, std::min<std::int64_t>(kFightStamina, context.role().physical())});
}

// Only the lord's favour falls with a defeat; the popularity that his gifts brought stays.
void loseFight(Context& context, int generalId) {
    RecruitLord& share = shareOf(context);
    setFavour(share, generalId, favourOf(share, generalId) - kFavourLostInDefeat);
}

// The challenge

UniqueFight& setOutToChallenge(Context& context, const ZMWYMJBattleRequest& request, int generalId) {
    requireReadiness(context, generalId);
    require(!masterOf(context.view(), generalId), "GENERAL_HAVE_MASTER");
    // Also makes sure that round 1 has an army to look up.
    require(!challengeArmies(context.cfg, generalId).empty(), "GENERAL_CAN_NOT_CHALLENGE");
    // Built before the stored fight is cleared, so a team that is refused leaves that fight as it
    // was.
    const LineUp team = lineUpOf(context.cfg, context.lord(), teamOf(request));
    UniqueFight& fight = *shareOf(context).mutable_uniquefight();
    fight.Clear();
    fight.set_djtid(request.djtid());
    fight.set_round(1);
    fight.set_battleid(nextId(context.lord()));
    *fight.mutable_team() = team;
    // The ids of all who set out are kept apart from the team, because the team shrinks to the
    // survivors after each won round.
    for (const BattleMemberData& member : team) fight.add_unitids(member.id());
    return fight;
}

/// Round after round the survivors go on, until the general himself has been beaten.
void startChallenge(Context& context, const ZMWYMJBattleRequest& request, ZMWYMJBattleResponse& response) {
    const int generalId = uniqueEntryOf(context.cfg, request.djtid()).generalId;
    UniqueFight* fight = shareOf(context).mutable_uniquefight();
    // Battle id 0 asks for a new challenge. Any other id asks for the next round of the stored
    // one, for which the conditions of the start are not checked again.
    if (request.battleid() == 0) {
        fight = &setOutToChallenge(context, request, generalId);
    } else {
        // A cleared fight has battle id 0, which cannot match here, so a finished challenge cannot
        // be continued.
        require(!fight->persuasion() && fight->battleid() == request.battleid() && fight->djtid() == request.djtid(),
                "REQUEST_PARAM_INVALID");
    }
    response.set_ispvp(false);
    response.set_cfggeneralid(generalId);
    BattleData& battle = *response.mutable_battledata();
    battle.set_id(fight->battleid());
    *battle.mutable_attacker() = fight->team();
    *battle.mutable_defender() = armyOf(context.cfg, challengeArmies(context.cfg, generalId).at(fight->round() - 1));
}

void endChallenge(Context& context, const ZMWYMJBattleResultRequest& request, ZMWYMJBattleResultResponse& response) {
    RecruitLord& share = shareOf(context);
    UniqueFight& fight = *share.mutable_uniquefight();
    // An id of 0 means that no fight is stored, so a result sent a second time after the end is
    // refused.
    require(fight.djtid() != 0 && !fight.persuasion(), "REQUEST_PARAM_INVALID");
    const int generalId = uniqueEntryOf(context.cfg, fight.djtid()).generalId;
    require(request.cfggeneralid() == generalId, "REQUEST_PARAM_INVALID");
    response.set_result(request.result());
    response.set_battleid(fight.battleid());
    response.set_isended(true);
    if (request.result()) {
        *fight.mutable_team() = survivorsOf(fight.team(), request.battledata().attacker());
        fight.set_round(fight.round() + 1);
        // With three armies, a win in round 1 sets the round to 2 and the fight stays stored for
        // the next request, with no stamina paid yet. A win in round 3 sets it to 4, past the last
        // army, and the general is won. The round of a stored fight therefore always has an army.
        if (fight.round() <= std::ssize(challengeArmies(context.cfg, generalId))) return response.set_isended(false);
        response.set_star(starsOf(fight));
        addUnit(context.cfg, context.lord(), generalId);
        response.set_award(generalId);
    } else {
        loseFight(context, generalId);
    }
    // Reached once for the whole challenge, after the last win or the first defeat, and not once a
    // round.
    payForFight(context);
    share.clear_uniquefight();
}

// The persuasion

void startPersuasion(Context& context, const ZMWYMJFanJianRequest& request, ZMWYMJFanJianResponse& response) {
    const int generalId = uniqueEntryOf(context.cfg, request.djtid()).generalId;
    requireReadiness(context, generalId);
    const Lord* master = masterOf(context.view(), generalId);
    require(master, "GENERAL_HAVE_NOT_MASTER");
    RecruitLord& share = shareOf(context);
    // Checked at the start but counted up in endPersuasion, whether won or lost.
    require(share.persuasioncount() < kPersuasionsADay, "GENERAL_SOLUTION_COUNT_FULL");

    LineUp team = lineUpOf(context.cfg, context.lord(), teamOf(request));
    UniqueFight& fight = *share.mutable_uniquefight();
    fight.Clear();
    fight.set_djtid(request.djtid());
    // Keeps the challenge's requests from taking up this fight, and endPersuasion from settling a
    // challenge.
    fight.set_persuasion(true);
    fight.set_round(1);
    // The master is remembered by id, as the general may change hands before the result arrives.
    fight.set_masterroleid(master->role().roleid());
    *fight.mutable_team() = team;
    for (const BattleMemberData& member : team) fight.add_unitids(member.id());

    response.set_cfggeneralid(generalId);
    // Comes after the team was stored, so the strength that favour lends goes into this battle
    // only and the stored team keeps its own figures.
    strengthen(team, favourOf(share, generalId));
    *response.mutable_battledata()->mutable_attacker() = team;
    *response.mutable_battledata()->mutable_defender() = mastersTeam(context.cfg, *master, generalId);
}

/// A won persuasion takes the general from his master, if he still holds him.
void endPersuasion(Context& context, const ZMWYMJFanJianResultRequest& request, ZMWYMJFanJianResultResponse& response) {
    RecruitLord& share = shareOf(context);
    const UniqueFight fight = share.uniquefight();
    require(fight.djtid() != 0 && fight.persuasion(), "REQUEST_PARAM_INVALID");
    const int generalId = uniqueEntryOf(context.cfg, fight.djtid()).generalId;
    require(request.cfggeneralid() == generalId, "REQUEST_PARAM_INVALID");
    response.set_result(request.result());
    share.set_persuasioncount(share.persuasioncount() + 1);
    if (request.result()) {
        // The survivors go into a second copy that serves only to count the stars.
        UniqueFight standing = fight;
        *standing.mutable_team() = survivorsOf(fight.team(), request.battledata().attacker());
        response.set_star(starsOf(standing));
        Lord* master = findRole(context.world(), fight.masterroleid());
        // If the master is gone or changeMaster fails, the win still brings its stars and costs
        // its stamina, but the reply names no general.
        if (master && changeMaster(*master, context.lord(), generalId)) response.set_award(generalId);
    } else {
        loseFight(context, generalId);
    }
    payForFight(context);
    shareOf(context).clear_uniquefight();
}

/// Takes the general from the world's own lord who holds him.
void setFree(World& world, int generalId) {
    for (Lord& lord : *world.mutable_lords()) {
        // Lords of real players are passed over, so a general whom one of them holds stays with
        // him.
        if (!isServerPlayed(lord)) continue;
        auto& roster = *lord.mutable_role()->mutable_generalsdata();
        // The remaining generals are moved to the front in their order, and the leftover tail is
        // erased.
        const auto gone = std::ranges::remove(roster, generalId, &GeneralData::cfgid);
        roster.erase(gone.begin(), gone.end());
    }
}

}  // namespace

void addUniqueGeneralHandlers(Router& router) {
    router.on<ZMWYMJUIRequest>(listGenerals);
    router.on<GeneralSwornRequest>(giveGift);
    router.on<ZMWYMJBattleRequest>(startChallenge);
    router.on<ZMWYMJBattleResultRequest>(endChallenge);
    router.on<ZMWYMJFanJianRequest>(startPersuasion);
    router.on<ZMWYMJFanJianResultRequest>(endPersuasion);
}

// Only the two daily counts start again; favour and a fight under way are kept.
void beginUniqueGeneralsDay(RecruitLord& share) {
    share.set_giftcount(0);
    share.set_persuasioncount(0);
}

void prepareUniqueGeneralsForVeteran(const tables::Config& cfg, World& world, Lord& veteran) {
    const std::vector<const tables::DianJiangTaiRow*> entries = uniqueEntries(cfg);
    // The first three entries become one general without a master, one held by a lord of the world
    // and one of the veteran's own. With fewer than three nothing is prepared, the favours
    // included.
    if (entries.size() < 3) return;
    const int unheld = entries[0]->generalId;
    const int held = entries[1]->generalId;
    const int own = entries[2]->generalId;
    setFree(world, unheld);
    // Done before the veteran receives him, so that no lord of the world holds him as well.
    setFree(world, own);
    if (!masterOf(world, held)) {
        const std::vector<const Lord*> lords = serverLords(world);
        const auto strongest =
            std::ranges::max_element(lords, {}, [](const Lord* lord) { return lord->role().level(); });
        // The list holds const lords, so the chosen one is found again by role id to be changed.
        // Among equal levels the first is taken, and a world without such lords leaves the general
        // unheld.
        if (strongest != lords.end()) addUnit(cfg, *findRole(world, (*strongest)->role().roleid()), held);
    }
    // The general is raised to the veteran's own level, if addUnit returned one.
    if (GeneralData* general = addUnit(cfg, veteran, own)) general->set_level(veteran.role().level());

    RecruitLord& share = *veteran.mutable_recruit();
    const std::array favours = {200, 150, 340, 0, 110, 170, 260, kTopFavour};
    // Favours are matched to entries by position, and the shorter of the two lists ends the loop.
    for (std::size_t i = 0; i < entries.size() && i < favours.size(); ++i)
        setFavour(share, entries[i]->generalId, favours[i]);
}

}  // namespace localserver
