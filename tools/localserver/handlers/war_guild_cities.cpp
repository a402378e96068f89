// The guild cities: a guild declares war on a commandery or a state city and its members storm it building by
// building, the arrow towers, the wall, then the main hall, each defended by its helper army and then by the armies of
// the tables or the owners' garrisons.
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

/// The towers fall first, then the wall, then the main hall.
constexpr int kGuildCityOrder[] = {3, 4, 2, 1};
// Two hours from the declaration; once they are over, requireChallenge refuses further rounds.
constexpr Millis kChallengeLength = 2 * 60 * kMinute;
// Gathered in the fight for each won round and paid when it ends: three victories and then a
// defeat bring 30 contribution and 45 war merit.
constexpr int kContributionPerRound = 10;
constexpr int kMeritPerRound = 15;
// Decides which foothold declare asks for: a state city needs a city of class 2 in the same area,
// any other guild city a holding placed directly under it.
constexpr int kStateCityClass = 3;

// Walks from the back, so that an erased entry does not shift one still to be looked at. Sieges of
// the city go whichever guild laid them.
void eraseSiege(World& world, int cityId) {
    auto& sieges = *world.mutable_war()->mutable_sieges();
    for (int i = sieges.size() - 1; i >= 0; --i) {
        if (sieges.Get(i).cityid() == cityId) sieges.erase(sieges.begin() + i);
    }
}

// Tells whether the guild has a holding that the caller's test accepts. A guild city counts by its
// owner's id, a county when the lord who owns it belongs to the guild.
bool guildHolds(const tables::Config& cfg, const World& world, const Guild& guild, auto&& isWanted) {
    for (const CityHold& hold : world.society().cities()) {
        const CityRow* row = cfg.city.find(hold.cityid());
        if (!row || !isWanted(*row)) continue;
        // The kind is tested along with the id, because a county's owner id is a role id and could
        // equal the guild's id by chance.
        if (!isCounty(*row) && hold.ownerid() == guild.id()) return true;
        const Lord* owner = isCounty(*row) ? findRole(world, hold.ownerid()) : nullptr;
        if (owner && owner->role().gangid() == guild.id()) return true;
    }
    return false;
}

// A guild keeps one record, which declare updates in place; null means that it has not declared
// before.
Declaration* lastDeclarationOf(World& world, int guildId) {
    for (Declaration& declaration : *world.mutable_war()->mutable_declarations()) {
        if (declaration.guildid() == guildId) return &declaration;
    }
    return nullptr;
}

// Every refusal comes before the guild pays, so a declaration that is turned down costs nothing
// and does not use up the day. After payment the day is noted, the challenge is set on the city
// and older siege progress is wiped.
void declare(Context& context, const GangCityDeclarRequest& request, GangCityDeclarResponse& response) {
    const CityRow& city = guildCityOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    World& world = context.world();
    Guild& guild = guildOf(world, lord.role().gangid());
    const GuildMember* member = findMember(guild, lord.role().roleid());
    require(member && member->authority() == kLeader, "GANG_IS_NOT_LEADER");
    require(isWarHour(context.now, utcOffsetOf(context)), "GANG_AREA_TIME_NOT_RIGHT");
    const CityHold* hold = findHold(world, city.id);
    // A hold can exist with neither owner nor challenger, so both ids are tested rather than the
    // presence of the hold.
    require(!hold || hold->ownerid() == 0, "GANG_HAS_OWNER_CITY");
    require(!hold || hold->challengerid() == 0, "GANG_CHALLENGEING");
    // Goes by the challenger's id alone and not by the time left: a challenge counts against the
    // guild until that id is cleared.
    require(std::ranges::none_of(world.society().cities(),
                                 [&](const CityHold& other) { return other.challengerid() == guild.id(); }),
            "GANG_ONLY_CAN_ONE_DECLAR");
    // Days are counted in the realm's local time. A guild that declared on day 120 is refused for
    // the rest of that day and may declare again on day 121.
    const int today = localDayOf(context.now, utcOffsetOf(context));
    Declaration* last = lastDeclarationOf(world, guild.id());
    require(!last || last->day() < today, "GANG_AREA_DAILY_ONCE_CHANLLAGE");
    if (city.cityClass == kStateCityClass) {
        require(guildHolds(context.cfg, world, guild,
                           [&](const CityRow& row) { return row.areaId == city.areaId && row.cityClass == 2; }),
                "GANG_AREA_NOT_OWN_MAIN_COUNTY");
    } else {
        // The rows wanted here are those whose hierarchy names this city, so one county below it,
        // held by any member, is enough.
        require(guildHolds(context.cfg, world, guild, [&](const CityRow& row) { return row.hierarchy == city.id; }),
                "GANG_AREA_NOT_OWN_COUNTY");
    }
    require(guild.money() >= rules::declarationCost(city), "GANG_AREA_GANG_MONEY_NOT_ENOUGH");
    // The cost is passed as a negative amount; the check above has made sure that the guild's
    // money covers it.
    addStock(guild, -rules::declarationCost(city), 0, 0, 0);
    if (!last) {
        last = world.mutable_war()->add_declarations();
        last->set_guildid(guild.id());
    }
    last->set_day(today);
    // The hold found above may be null, so the challenge is written through holdOf, which returns
    // a reference to one.
    CityHold& target = holdOf(world, city.id);
    target.set_challengerid(guild.id());
    target.set_challengeendsat(context.now + kChallengeLength);
    // The beaten counts of an earlier siege must not carry over, or the new challengers would find
    // buildings already fallen.
    eraseSiege(world, city.id);
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, city);
}

/// The group of defenders that stands next on the building: its helper army, then the armies or the garrisons.
Foe guildCityFoe(const World& world, const CityRow& city, int building, int group) {
    Foe foe;
    foe.set_building(building);
    // Building 0, the mark of a fallen city, wraps round to a huge place. It comes with group 0,
    // where the size test below catches it and leaves army id 0.
    const size_t place = static_cast<size_t>(building - 1);
    if (group == 0) {
        // A building without a helper army still has its group 0, with army id 0. The group
        // numbers of the others therefore stay the same for every building.
        foe.set_armyid(place < city.extraArmy.size() ? city.extraArmy[place] : 0);
        return foe;
    }
    if (ownerOf(world, city.id) == 0) {
        // Group 0 was the helper army, so group 1 is the first army in the building's list.
        foe.set_armyid(city.battleList.at(place).at(group - 1));
        return foe;
    }
    int found = 0;
    // The hold can be used without a test here: ownerOf has just given an owner, so the city has
    // one.
    for (const Garrison& garrison : findHold(world, city.id)->garrisons()) {
        // The order of the two tests matters: found goes up only for garrisons on this building.
        // Group 2 thus picks the second garrison there, however many stand elsewhere in between.
        if (garrison.buildingid() != building || ++found != group) continue;
        foe.set_roleid(garrison.roleid());
        *foe.mutable_unitids() = garrison.unitids();
    }
    return foe;
}

/// The first building in storming order whose defenders are not all beaten; 0 when the city has fallen.
int buildingUnderAttack(const tables::Config& cfg, const World& world, const CityRow& city, const Siege& siege) {
    for (const int building : kGuildCityOrder) {
        // The beaten count is also the number of the next group: with 3 groups and 2 beaten, group
        // 2 still stands; with 3 beaten the search goes on to the next building.
        if (siege.beaten(building - 1) < defenderGroupsOf(cfg, world, city, building)) return building;
    }
    return 0;
}

// Asked again at every round, so a member who has left the guild, a challenge that has run out or
// the end of the war hours stops the storming. guildCityResult does not call it, so a battle begun
// in time can still be reported afterwards.
void requireChallenge(const Context& context, const Lord& lord, const CityRow& city) {
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    const CityHold* hold = findHold(context.view(), city.id);
    require(hold && hold->challengerid() == lord.role().gangid() && hold->challengeendsat() > context.now,
            "GANG_NOT_DECLAR");
    require(isWarHour(context.now, utcOffsetOf(context)), "GANG_AREA_TIME_NOT_RIGHT");
}

// Finds the next standing defenders and opens a battle against them. The lord's team lives in his
// own fight, while the progress lives in the siege shared by his guild, so each round starts from
// what all members have beaten so far.
void guildCityRound(Context& context, const GangCityBattleRequest& request, GangCityBattleResponse& response) {
    const CityRow& city = guildCityOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    requireChallenge(context, lord, city);
    // A battle id goes on from the last round, a formation sends out a new team, and a request
    // with neither takes up the kept one.
    if (request.battleid() != 0) {
        requireRunningFight(lord, city.id, request.battleid());
    } else if (request.has_formation()) {
        setOut(context, city, request.formation());
    } else {
        // A paused attack goes on with the team that it kept.
        require(lord.war().has_fight() && lord.war().fight().cityid() == city.id, "REQUEST_PARAM_INVALID");
    }
    World& world = context.world();
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    Siege& siege = siegeOf(world, city.id, lord.role().gangid());
    int building = buildingUnderAttack(context.cfg, world, city, siege);
    // With the city fallen the building is 0, and the beaten count must not be read at place -1.
    Foe foe = guildCityFoe(world, city, building, building ? siege.beaten(building - 1) : 0);
    // Defenders who have gone home leave their place empty.
    while (building && lineUpOfFoe(context.cfg, world, foe).empty()) {
        // An empty group is counted as beaten in the shared siege, so the building can fall
        // without it. The building is then searched again, as this may have been its last group.
        siege.set_beaten(building - 1, siege.beaten(building - 1) + 1);
        building = buildingUnderAttack(context.cfg, world, city, siege);
        if (building) foe = guildCityFoe(world, city, building, siege.beaten(building - 1));
    }
    require(building != 0, "GANG_ALREADY_FAIL");
    // Kept in the fight so that guildCityResult can compare the reported building and credit the
    // victory to the right one.
    fight.set_buildingid(building);
    fight.set_battleid(nextBattleId(world, city.areaId));
    BattleData& battle = *response.mutable_battledata();
    battle.set_id(fight.battleid());
    *battle.mutable_attacker() = fight.team();
    *battle.mutable_defender() = lineUpOfFoe(context.cfg, world, foe);
    response.set_ispvp(foe.armyid() == 0);
    response.set_buildingid(building);
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, city);
}

void takeGuildCity(World& world, const CityRow& city, int guildId) {
    CityHold& hold = holdOf(world, city.id);
    // The keepers lose their posts before the garrisons are cleared, as the loop finds them by
    // those very garrisons. The flag false picks the guild city posts and leaves those in counties
    // alone.
    for (const Garrison& garrison : hold.garrisons()) {
        if (Lord* keeper = findRole(world, garrison.roleid())) dropPostsIn(*keeper->mutable_role(), city.id, false);
    }
    hold.set_ownerid(guildId);
    // The challenge ends with the capture, which also frees the guild to declare on another city.
    hold.clear_challengerid();
    hold.clear_challengeendsat();
    hold.clear_garrisons();
    eraseSiege(world, city.id);
}

// A victory advances the guild's siege and keeps the lord's fight open for a further round; the
// fight ends with a defeat or with the fall of the city. What he earned is paid only at that end.
void guildCityResult(Context& context, const GangBattleResultRequest& request, GangBattleResultResponse& response) {
    const CityRow& city = guildCityOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    requireRunningFight(lord, city.id, request.battledata().id());
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    // Checked before anything is counted, since the victory below is entered under the building
    // stored in the fight.
    require(request.buildingid() == fight.buildingid(), "REQUEST_PARAM_INVALID");
    World& world = context.world();
    const int gangId = lord.role().gangid();
    response.set_result(request.win());
    response.set_star(std::clamp<std::int64_t>(request.star(), 0, 3));
    response.set_battleid(fight.battleid());
    bool isEnded = !request.win();
    if (request.win()) {
        // Hit points and power go on into the next round; the fallen stay behind.
        *fight.mutable_team() = survivorsOf(fight.team(), request.battledata().attacker());
        fight.set_contribution(fight.contribution() + kContributionPerRound);
        fight.set_merit(fight.merit() + kMeritPerRound);
        Siege& siege = siegeOf(world, city.id, gangId);
        // Places count from 0: a victory at building 3 raises the count at place 2. Only then can
        // the next line see whether the city has fallen.
        siege.set_beaten(fight.buildingid() - 1, siege.beaten(fight.buildingid() - 1) + 1);
        if (buildingUnderAttack(context.cfg, world, city, siege) == 0) {
            takeGuildCity(world, city, gangId);
            isEnded = true;
        }
    }
    // Paid in one sum and then cleared with the fight, so it can't be granted twice. A defeat in
    // the first round pays 0 of both, while a defeat after earlier victories still pays for those.
    if (isEnded) {
        response.set_contribution(fight.contribution());
        response.set_pestige(fight.merit());
        grant(context.cfg, lord,
              {{tables::kGuildContribution, fight.contribution()}, {tables::kWarMerit, fight.merit()}});
        lord.mutable_war()->clear_fight();
    }
    response.set_isended(isEnded);
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, city);
}

}  // namespace

void addWarGuildCityHandlers(Router& router) {
    router.on<protocol::GangCityDeclarRequest>(declare);
    router.on<protocol::GangCityBattleRequest>(guildCityRound);
    router.on<protocol::GangBattleResultRequest>(guildCityResult);
}

}  // namespace localserver
