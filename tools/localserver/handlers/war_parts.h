// The parts of the territory war, each in a file of its own: the maps and the garrisons (war.cpp), the counties and
// the guild cities; and what their fights share.
#pragma once

#include <string>

#include "localserver/game/context.h"
#include "localserver/game/router.h"
#include "localserver/rules/units.h"
#include "proto/city_data.pb.h"

namespace localserver {

/// The war's areas are numbered from here; the battlefield of a fight follows from its area.
constexpr int kFirstArea = 2000;

/// A lord's fights for a county, building by building.
void addWarCountyHandlers(Router& router);
/// A guild's declarations of war on a commandery or a state city, and its members' storming.
void addWarGuildCityHandlers(Router& router);

Millis utcOffsetOf(const Context& context);
/// The city as the asking lord sees it now.
protocol::CityInfo cityInfoFor(const Context& context, const World& world, const Lord& lord,
                               const tables::CityRow& city);

/// Refuse a city of the other kind.
const tables::CityRow& countyOf(const tables::Config& cfg, int cityId);
const tables::CityRow& guildCityOf(const tables::Config& cfg, int cityId);

/// A fresh battle id in the area's battlefield.
int nextBattleId(World& world, int areaId);
/// The defenders of a foe as they stand now: a garrison's members whom their lord no longer has are gone.
LineUp lineUpOfFoe(const tables::Config& cfg, const World& world, const Foe& foe);
/// The lord's fight for the city starts afresh with the team of the request's formation.
CityFight& setOut(Context& context, const tables::CityRow& city, const std::string& formation);
/// A county is fought by one lord at a time; a fight whose lord has let it lie gives way.
constexpr Millis kFightLapses = 5 * kMinute;
bool isFightingFor(const Lord& lord, int cityId, Millis now);
/// Refuses a round or result of any other fight than the lord's running one for the city.
void requireRunningFight(const Lord& lord, int cityId, int battleId);

}  // namespace localserver
