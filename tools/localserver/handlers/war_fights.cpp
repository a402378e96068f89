// What a lord's fights for a county and for a guild city share: the team he sets out with and the round that runs.
#include "localserver/handlers/war_parts.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_war.pb.h"

namespace localserver {

using namespace protocol;
using tables::CityRow;

namespace {

// The factor of a battle id. It has to exceed the largest area offset, 8 for area 2008, or ids of
// different areas could coincide.
constexpr int kBattlefields = 9;

}  // namespace

const CityRow& countyOf(const tables::Config& cfg, int cityId) {
    const CityRow& city = cityRowOf(cfg, cityId);
    require(isCounty(city), "REQUEST_PARAM_INVALID");
    return city;
}

const CityRow& guildCityOf(const tables::Config& cfg, int cityId) {
    const CityRow& city = cityRowOf(cfg, cityId);
    require(!isCounty(city), "REQUEST_PARAM_INVALID");
    return city;
}

int nextBattleId(World& world, int areaId) {
    WarWorld& war = *world.mutable_war();
    // Raised before use, so that starting from zero the first id is at least 9 and never the 0 by
    // which a request asks for a new fight. Count 7 in area 2003 gives 7 * 9 + 3 = 66, and 66
    // modulo 9 gives back the offset 3.
    war.set_lastbattleid(war.lastbattleid() + 1);
    return war.lastbattleid() * kBattlefields + (areaId - kFirstArea);
}

LineUp lineUpOfFoe(const tables::Config& cfg, const World& world, const Foe& foe) {
    // An army id other than 0 means an army of the tables. Otherwise the foe is a garrison, and
    // one whose lord is not found yields an empty line-up, which the round handlers pass over.
    if (foe.armyid() != 0) return armyOf(cfg, foe.armyid());
    const Lord* owner = findRole(world, foe.roleid());
    return owner ? storedLineUp(cfg, *owner, {foe.unitids().begin(), foe.unitids().end()}) : LineUp();
}

CityFight& setOut(Context& context, const CityRow& city, const std::string& formation) {
    Lord& lord = context.lord();
    // Built before the old fight is cleared, so a formation refused here leaves that fight as it
    // was.
    const LineUp team = hireLineUp(context.cfg, context.world(), lord, pickedIdsOf(formation));
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    // Also drops the foes, contribution and merit of the former fight, which must not count for
    // the new one.
    fight.Clear();
    fight.set_cityid(city.id);
    *fight.mutable_team() = team;
    // Keeps the ids of all who set out; the team itself shrinks to the survivors after each won
    // round.
    for (const BattleMemberData& member : team) fight.add_unitids(member.id());
    return fight;
}

bool isFightingFor(const Lord& lord, int cityId, Millis now) {
    const WarLord& war = lord.war();
    // A round begun four minutes ago still blocks others; at exactly five minutes the fight has
    // lapsed.
    return war.has_fight() && war.fight().cityid() == cityId && now - war.fight().roundat() < kFightLapses;
}

void requireRunningFight(const Lord& lord, int cityId, int battleId) {
    const WarLord& war = lord.war();
    // The city alone would not do: the battle id changes with each round, so only the latest
    // battle can be answered or continued.
    require(war.has_fight() && war.fight().cityid() == cityId && war.fight().battleid() == battleId,
            "REQUEST_PARAM_INVALID");
}

}  // namespace localserver
