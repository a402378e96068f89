// The counties: a lord fights for one alone, building by building, each held by an army of the tables or by the
// garrisons of the lord who took it.
#include "localserver/handlers/war_parts.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_war.pb.h"

namespace localserver {
namespace {

using namespace protocol;
using tables::CityRow;

// Paid once for the whole county, when its last defenders are beaten, and not for each building.
constexpr int kTokensForAVictory = 30;
// The most that a lost fight takes; a lord with fewer tokens loses what he has.
constexpr int kTokensForADefeat = 10;
/// A victory pays this many times the county's war merit of a period.
constexpr int kMeritShare = 4;
/// The wall falls before the main hall.
constexpr int kCountyOrder[] = {2, 1};

// Builds the queue of foes in fighting order, whose front is the next battle. A county without an
// owner has one army of the tables for each building; a held one has a foe for each garrison that
// is not empty. A held county without garrisons therefore gives an empty queue, which countyRound
// takes as a victory.
std::vector<Foe> countyDefenders(const World& world, const CityRow& county) {
    std::vector<Foe> foes;
    const CityHold* hold = findHold(world, county.id);
    // A hold may exist without an owner, so its mere presence does not make the county held.
    const bool isHeld = hold && hold->ownerid() != 0;
    for (const int building : kCountyOrder) {
        Foe foe;
        foe.set_building(building);
        if (!isHeld) {
            // Buildings count from 1 and the lists from 0: the wall, building 2, takes its army
            // from list 1. The at() calls throw where the table has no such entry.
            foe.set_armyid(county.battleList.at(building - 1).at(0));
            foes.push_back(foe);
            continue;
        }
        for (const Garrison& garrison : hold->garrisons()) {
            if (garrison.buildingid() != building || garrison.unitids().empty()) continue;
            // The army id stays 0 here, by which lineUpOfFoe and the reply tell a garrison from an
            // army of the tables. The same foe is reused for the next garrison, with lord and
            // units both overwritten.
            foe.set_roleid(garrison.roleid());
            *foe.mutable_unitids() = garrison.unitids();
            foes.push_back(foe);
        }
    }
    return foes;
}

/// The lord loses his garrison's posts in the city along with the city.
void dropDefendersOf(World& world, int lordId, int cityId) {
    // The flag picks the county posts; takeGuildCity passes false for those in guild cities. A
    // lord who is not found is skipped.
    if (Lord* lord = findRole(world, lordId)) dropPostsIn(*lord->mutable_role(), cityId, true);
}

/// The result card tells a county's spoils by these codes: gold, silver, experience and war merit.
int spoilTypeOf(int itemId) {
    switch (itemId) {
        case tables::kIngots: return 1;
        case tables::kSilver: return 2;
        case tables::kExperience: return 3;
        default: return 4;
    }
}

// Ends a won fight for both callers: countyResult passes its response, countyRound passes null
// because its own reply has no place for the spoils. Spoils and tokens are paid even to a lord who
// can hold no further county.
void winCounty(Context& context, const CityRow& county, GangPersonalBattleResultResponse* response) {
    Lord& lord = context.lord();
    World& world = context.world();
    const int lordId = lord.role().roleid();
    std::vector<tables::Award> spoils;
    for (const tables::Award& entry : county.adware) {
        // The award of the county's own type goes to the front, so the result lists it first. War
        // merit is multiplied: a table amount of 15 becomes 60. Other entries of the table are
        // left out.
        if (entry.id == county.type) spoils.insert(spoils.begin(), entry);
        if (entry.id == tables::kWarMerit) spoils.push_back({entry.id, entry.amount * kMeritShare});
    }
    grant(context.cfg, lord, spoils);
    lord.mutable_role()->set_token(lord.role().token() + kTokensForAVictory);
    // Counted before the capture: with a cap of 3, a lord who holds 2 takes the county, while one
    // who holds 3 leaves it to whoever had it.
    const bool isFull = std::ssize(countiesOf(context.cfg, world, lordId)) >= countyCapOf(context.cfg, lord);
    if (!isFull) {
        // The winner's income is settled up to now while the new county is not yet his.
        payIncome(context.cfg, world, lord, context.now);
        // Has to come before takeCounty, as ownerOf names the former owner only until then. An
        // owner id of 0 means that nobody has posts to lose.
        if (const int former = ownerOf(world, county.id)) dropDefendersOf(world, former, county.id);
        takeCounty(world, county.id, lordId, context.now);
    }
    if (!response) return;
    response->set_token(kTokensForAVictory);
    response->set_istokencityfull(isFull);
    for (const tables::Award& award : spoils) {
        ItemData& item = *response->add_itemlist();
        item.set_type(spoilTypeOf(award.id));
        item.set_cfgid(award.id);
        item.set_amount(award.amount);
    }
}

// Checks the lord and the county first, then fixes the team, then charges him, and last writes
// down the defenders. The foes are listed once for the whole fight, but their line-ups are looked
// up anew each round.
void setOutForCounty(Context& context, const CityRow& county, const std::string& formation) {
    Lord& lord = context.lord();
    const int lordId = lord.role().roleid();
    // An area without a level asks for none, as the fallback is 0.
    require(lord.role().level() >= areaLevelOf(county.areaId).value_or(0), "LEVEL_NOT_REACH");
    require(lord.role().gangcitybattlecount() < kDailyCountyAttacks, "GANG_PERSONAL_BATTLE_COUNT_LIMIT");
    require(ownerOf(context.view(), county.id) != lordId, "GANG_PERSONAL_CITY_CAN_NOT_ATTACK");
    // The lord's own earlier fight is left out of the scan, so he may start over on the same
    // county; setOut then wipes the old fight.
    require(std::ranges::none_of(context.view().lords(),
                                 [&](const Lord& other) {
                                     return other.role().roleid() != lordId &&
                                            isFightingFor(other, county.id, context.now);
                                 }),
            "GANG_ROLE_CHALLENGEING");
    // Comes before the charge, so a formation that is refused here costs neither the price of the
    // attack nor one of the day's attempts.
    CityFight& fight = setOut(context, county, formation);
    spend(lord, attackCostOf(context.cfg, context.view(), county, lordId));
    lord.mutable_role()->set_gangcitybattlecount(lord.role().gangcitybattlecount() + 1);
    for (const Foe& foe : countyDefenders(context.view(), county)) *fight.add_foes() = foe;
}

// Battle id 0 opens a new fight; any other has to be the id of the last battle, by which the lord
// goes on to the next foe. The reply holds either a battle to play or the end of the fight, and
// countyResult takes the outcome.
void countyRound(Context& context, const GangPersonalCityBattleRequest& request,
                 GangPersonalCityBattleResponse& response) {
    const CityRow& county = countyOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    if (request.battleid() == 0) {
        setOutForCounty(context, county, request.formation());
    } else {
        requireRunningFight(lord, county.id, request.battleid());
    }
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    World& world = context.world();
    // A garrison whose generals have all gone home gives way.
    while (!fight.foes().empty() && lineUpOfFoe(context.cfg, world, fight.foes(0)).empty())
        fight.mutable_foes()->erase(fight.mutable_foes()->begin());
    if (fight.foes().empty()) {
        // Nobody is left to fight, so the county is won without a battle. The fight is cleared
        // afterwards, so it can't be continued.
        winCounty(context, county, nullptr);
        lord.mutable_war()->clear_fight();
        response.set_isended(true);
    } else {
        const Foe& foe = fight.foes(0);
        // Each round draws a fresh id and stores it, so a result that names an earlier round no
        // longer matches.
        fight.set_battleid(nextBattleId(world, county.areaId));
        // Renews the lord's claim: other lords are kept off the county until kFightLapses has
        // passed since this round.
        fight.set_roundat(context.now);
        BattleData& battle = *response.mutable_battledata();
        battle.set_id(fight.battleid());
        *battle.mutable_attacker() = fight.team();
        *battle.mutable_defender() = lineUpOfFoe(context.cfg, world, foe);
        response.set_ispvp(foe.armyid() == 0);
    }
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, county);
}

// A won battle removes the front foe. While others remain, the fight stays open and the reply does
// not say that it ended; the lord then calls countyRound with the same battle id. The last victory
// and any defeat close it.
void countyResult(Context& context, const GangPersonalBattleResultRequest& request,
                  GangPersonalBattleResultResponse& response) {
    const CityRow& county = countyOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    requireRunningFight(lord, county.id, request.battledata().id());
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    response.set_result(request.win());
    // Brings the client's figure into 0 to 3: 7 becomes 3, and -1 becomes 0.
    response.set_star(std::clamp<std::int64_t>(request.star(), 0, 3));
    response.set_battleid(fight.battleid());
    if (request.win()) {
        // Hit points and power go on into the next round; the fallen stay behind.
        *fight.mutable_team() = survivorsOf(fight.team(), request.battledata().attacker());
        fight.mutable_foes()->erase(fight.mutable_foes()->begin());
        if (!fight.foes().empty()) {
            *response.mutable_cityinfo() = cityInfoFor(context, context.view(), lord, county);
            return;
        }
        winCounty(context, county, &response);
    } else {
        // Keeps the tokens from going below zero: of 25 he loses 10, of 6 he loses 6. The response
        // carries the loss as a positive number.
        const std::int64_t lost = std::min<std::int64_t>(lord.role().token(), kTokensForADefeat);
        lord.mutable_role()->set_token(lord.role().token() - lost);
        response.set_token(lost);
    }
    // Reached by the last victory and by a defeat. After a defeat the lord has to set out anew, at
    // the price of another of the day's attempts.
    lord.mutable_war()->clear_fight();
    response.set_isended(true);
    *response.mutable_cityinfo() = cityInfoFor(context, context.world(), lord, county);
}

}  // namespace

void addWarCountyHandlers(Router& router) {
    router.on<protocol::GangPersonalCityBattleRequest>(countyRound);
    router.on<protocol::GangPersonalBattleResultRequest>(countyResult);
}

}  // namespace localserver
