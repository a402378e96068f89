// The campaign. A stage costs its stamina and one of the day's fights only when it is won.
#include <cmath>

#include "localserver/handlers/handlers.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/guild_bonuses.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/teams.h"
#include "proto/battle_result.pb.h"
#include "proto/camp.pb.h"
#include "rules/campaign.h"

namespace localserver {
namespace {

using namespace protocol;
using tables::CampRow;

constexpr int kBattlefields = 9;
using rules::kRepeatedSweepVip;
constexpr int kResetPrice = 20;
constexpr int kLevelForMerchants = 10;
constexpr double kTravellingMerchantChance = 0.06;
constexpr double kMysteryMerchantChance = 0.03;
constexpr Millis kMerchantStay = 60 * kMinute;

// Turns an unknown stage id from a request into a refusal, so the callers can use the row without
// a null check.
const CampRow& stageOf(const Context& context, int campId) {
    const CampRow* stage = context.cfg.camp.find(campId);
    require(stage, "REQUEST_PARAM_INVALID");
    return *stage;
}

// Null means that the stage has not been won yet, since winStage is what adds a record.
// requireEntry uses that to test whether the stage before it was beaten.
CampData* findRecord(RoleData& role, int campId) {
    const auto found = std::ranges::find(*role.mutable_campdata(), campId, &CampData::id);
    return found == role.mutable_campdata()->end() ? nullptr : &*found;
}

/// The client picks the battlefield by the remainder of this id.
int battleIdOf(const CampRow& stage) {
    // Stage 12 on battlefield 4 gives 12 * 9 + 4 = 112, and 112 % 9 is 4 again. This holds only
    // while battlefield numbers stay between 0 and 8.
    return stage.id * kBattlefields + stage.battlefield;
}

// Checks without charging anything; settle takes the stamina and the fight later. A required
// battle of 0 means no stage has to come first.
void requireEntry(RoleData& role, const CampRow& stage) {
    require(stage.requireBattle == 0 || findRecord(role, stage.requireBattle), "REQUEST_PARAM_INVALID");
    require(role.level() >= stage.openLevel, "LEVEL_NOT_REACH");
    const CampData* record = findRecord(role, stage.id);
    // A stage without a record has not had its count set up yet, so the daily limit does not apply
    // to it.
    require(!record || record->leftcount() > 0, "CAMP_COUNT_NOT_ENOUGH");
    require(role.physical() >= stage.energy, "PHYSICAL_NOT_ENOUGH");
}

/// What a victory and a sweep have in common. The main line may be fought any number of times.
void settle(Context& context, const CampRow& stage, CampData& record, const Items& loot) {
    Lord& lord = context.lord();
    // The same number is the stamina spent and the experience gained: a stage of 6 energy costs 6
    // stamina and gives 6 experience.
    spend(lord, {tables::kStamina, stage.energy});
    if (!stage.isMainLine()) record.set_leftcount(record.leftcount() - 1);
    const double silver = context.cfg.getCampPay(stage).silver;
    const double angel = angelShareOf(context.cfg, lord, &tables::AngelRow::monyAdd);
    // The bonus share is added before rounding: 1000 silver with a share of 0.15 pays 1150.
    grant(
        context.cfg, lord,
        {{tables::kExperience, stage.energy}, {tables::kSilver, static_cast<int>(std::lround(silver * (1 + angel)))}});
    for (const ItemData& item : loot) grant(context.cfg, lord, {tables::clampedInt(item.cfgid()), item.amount()});
}

// The two merchants are rolled separately, so both may come at once. When one does not come, his
// stored closing time is left alone, and a shop that is still open from an earlier fight keeps its
// hour.
template <class Response>
void meetMerchants(Context& context, Response& response) {
    Lord& lord = context.lord();
    if (lord.role().level() < kLevelForMerchants) return;
    response.set_shop2open(context.dice.chance(kTravellingMerchantChance));
    response.set_shop3open(context.dice.chance(kMysteryMerchantChance));
    if (response.shop2open()) lord.set_shop2closesat(context.now + kMerchantStay);
    if (response.shop3open()) lord.set_shop3closesat(context.now + kMerchantStay);
}

void addDrop(Items& loot, const tables::ItemChestRow& drop) {
    ItemData& item = *loot.Add();
    item.set_type(drop.type);
    item.set_cfgid(drop.itemId);
    item.set_amount(drop.amount);
}

void initCamp(Context& context, const InitCampRequest&, InitCampResponse& response) {
    *response.mutable_campdata() = context.role().campdata();
    // The highest id on record becomes the current stage; with no records it stays at 0.
    for (const CampData& record : response.campdata())
        response.set_curcampid(std::max(response.curcampid(), record.id()));
}

// Fighting

void setOut(Context& context, const CampRow& stage, const std::vector<int>& unitIds) {
    Lord& lord = context.lord();
    // Entry is checked before the old fight is cleared, so a refusal comes before anything of it
    // is discarded.
    requireEntry(context.role(), stage);
    lord.clear_stagefight();
    StageFight& fight = *lord.mutable_stagefight();
    fight.set_campid(stage.id);
    fight.set_round(1);
    *fight.mutable_team() = hireLineUp(context.cfg, context.world(), lord, unitIds);
    // The starting ids are kept apart from the team, which loses its fallen after each round.
    // winStage needs both, for the stars and for the generals' experience.
    for (const BattleMemberData& member : fight.team()) fight.add_unitids(member.id());
    context.role().set_defaultformation(teamTextOf(lord, fight.team()));
}

void startRound(Context& context, const BattleRequest& request, BattleResponse& response) {
    const CampRow& stage = stageOf(context, request.campid());
    // Asking for round 1 starts over and drops the rounds and loot of an unfinished fight. Later
    // rounds continue the stored fight and must match its stage and round.
    if (request.roundid() == 1) setOut(context, stage, teamOf(request));
    const StageFight& fight = context.lord().stagefight();
    require(fight.campid() == stage.id && fight.round() == request.roundid(), "REQUEST_PARAM_INVALID");

    BattleData& battle = *response.mutable_battledata();
    battle.set_id(battleIdOf(stage));
    battle.set_totalround(std::ssize(stage.battleList));
    // Shows the loot entries gathered in the rounds won so far, so it is 0 in round 1.
    battle.set_treasurenum(fight.loot_size());
    *battle.mutable_attacker() = fight.team();
    *battle.mutable_defender() = armyOf(context.cfg, stage.battleList.at(fight.round() - 1));
}

void winStage(Context& context, const CampRow& stage, const StageFight& fight, BattleResultResponse& response) {
    Lord& lord = context.lord();
    CampData* record = findRecord(context.role(), stage.id);
    const bool isFirstWin = !record;
    // The record is created with the full daily count before settle runs, so the first win uses up
    // a fight like any other: off the main line, 3 a day leaves 2.
    if (isFirstWin) {
        record = context.role().add_campdata();
        record->set_id(stage.id);
        record->set_mapid(stage.mapId);
        record->set_leftcount(stage.dailyFights());
    }
    // The losses are those of the whole stage, from the starting team to the last survivors. With
    // 5 sent and 4 left, the result is one star below the top; the floor is 1.
    response.set_star(std::max(1, tables::kStageStars - (fight.unitids_size() - fight.team_size())));
    // The best result is kept, because sweep asks for the full stars and a poorer win must not
    // take that right away.
    record->set_star(std::max(record->star(), response.star()));
    settle(context, stage, *record, fight.loot());
    const int generalExp = static_cast<int>(std::lround(
        context.cfg.getCampPay(stage).generalExp * (1 + angelShareOf(context.cfg, lord, &tables::AngelRow::expAdd))));
    // Goes through the starting ids, so the fallen gain experience too. Ids that are not among the
    // lord's own units are passed over.
    for (const int unitId : fight.unitids()) {
        if (findUnit(lord, unitId)) grantGeneralExp(context.cfg, lord, unitOf(lord, unitId), generalExp);
    }
    if (isFirstWin) grant(context.cfg, lord, stage.firstAward);
    *response.mutable_itemlist() = fight.loot();
    meetMerchants(context, response);
}

void endRound(Context& context, const BattleResultRequest& request, BattleResultResponse& response) {
    const CampRow& stage = stageOf(context, request.campid());
    StageFight& fight = *context.lord().mutable_stagefight();
    require(fight.campid() == stage.id, "REQUEST_PARAM_INVALID");
    response.set_result(request.result());
    response.set_battleid(battleIdOf(stage));
    if (request.result()) {
        // A report that comes again after a reconnection has been counted.
        if (request.roundid() == fight.round() - 1) return;
        // After the repeat is ruled out, only the current round may be reported. With the fight at
        // round 3, a win in round 2 is the repeat and a win in round 1 or 4 is refused.
        require(request.roundid() == fight.round(), "REQUEST_PARAM_INVALID");
        // Hit points and power go on into the next round; the fallen stay behind.
        *fight.mutable_team() = survivorsOf(fight.team(), request.battledata().attacker());
        // The client rolls the drops, so the server keeps only what the round's defenders could have left.
        const Items loot =
            claimedLoot(context.cfg, armyOf(context.cfg, stage.battleList.at(fight.round() - 1)), request.itemlist());
        fight.mutable_loot()->MergeFrom(loot);
        fight.set_round(fight.round() + 1);
        // The round has already moved on here. With three battles, winning the second makes it 3
        // and the fight goes on; winning the third makes it 4 and the stage is won.
        if (fight.round() <= std::ssize(stage.battleList)) return;
        winStage(context, stage, fight, response);
    }
    // A defeat comes straight here with nothing spent or granted. The fight is cleared last
    // because winStage still reads it through a reference.
    response.set_isended(true);
    context.lord().clear_stagefight();
}

// Sweeping and resetting

void rollDrops(Context& context, const CampRow& stage, Items& loot) {
    for (const int armyId : stage.battleList) {
        for (const BattleMemberData& monster : armyOf(context.cfg, armyId)) {
            // One roll per monster picks at most one drop. With rates 0.2 and 0.3, a roll of 0.4
            // leaves 0.2 after the first and falls below zero at the second, which is the drop. A
            // roll beyond the sum of the rates gives nothing.
            double roll = context.dice.uniform();
            for (const tables::ItemChestRow* drop : dropsOf(context.cfg, monster)) {
                if ((roll -= drop->rate) >= 0) continue;
                // An entry without an item still uses up its share of the roll, and so stands for
                // an empty result.
                if (drop->itemId > 0) addDrop(loot, *drop);
                break;
            }
        }
    }
}

void sweep(Context& context, const SaoDangRequest& request, SaoDangResponse& response) {
    const CampRow& stage = stageOf(context, request.campid());
    Lord& lord = context.lord();
    CampData* record = findRecord(context.role(), stage.id);
    require(record && record->star() >= tables::kStageStars, "REWARD_CONDITIONS_NOT_ENOUGH");
    // Either a single sweep or the full daily number is accepted, nothing in between; the full
    // number also needs the VIP level checked next.
    require(request.count() == 1 || request.count() == stage.dailyFights(), "NUM_WRONG");
    require(request.count() == 1 || lord.role().vip() >= kRepeatedSweepVip, "VIP_LEVEL_NOT_EOUNGH");

    // Tickets go first and ingots make up the rest one for one: 10 sweeps with 4 tickets cost 4
    // tickets and 6 ingots.
    const std::int64_t tickets = std::min(request.count(), amountOf(lord, tables::kSweepTicket));
    spend(lord, {tables::kSweepTicket, tickets});
    spend(lord, {tables::kIngots, request.count() - tickets});
    for (std::int64_t i = 0; i < request.count(); ++i) {
        // Checked on every pass, because settle in the pass before has taken stamina and, off the
        // main line, one of the remaining fights.
        requireEntry(context.role(), stage);
        Items& loot = *response.add_saodanglist()->mutable_itemlist();
        rollDrops(context, stage, loot);
        settle(context, stage, *record, loot);
        grant(context.cfg, lord, context.cfg.getSweepAward(stage));
    }
    // The merchants are rolled once for the request, however many sweeps it held.
    meetMerchants(context, response);
}

// Open to elite stages whose count is used up. It refills the full daily number for a flat price,
// so resetting with fights still left would waste them and is refused.
void resetCount(Context& context, const ResetBattleCountRequest& request, ResetBattleCountResponse&) {
    const CampRow& stage = stageOf(context, request.campid());
    require(stage.battleType == tables::kEliteStage, "CAMP_RESET_NOT_ENOUGH");
    CampData* record = findRecord(context.role(), stage.id);
    require(record && record->leftcount() <= 0, "CAMP_NEED_NOT_RESET");
    spend(context.lord(), {tables::kIngots, kResetPrice});
    record->set_leftcount(stage.dailyFights());
}

}  // namespace

void addCampHandlers(Router& router) {
    router.on<InitCampRequest>(initCamp);
    router.on<BattleRequest>(startRound);
    router.on<BattleResultRequest>(endRound);
    router.on<SaoDangRequest>(sweep);
    router.on<ResetBattleCountRequest>(resetCount);
}

}  // namespace localserver
