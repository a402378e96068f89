// The cities of the territory war: who holds them (the world's holds), what they pay, their defenders, and how a
// city looks to one lord.
#pragma once

#include <optional>

#include "localserver/options.h"
#include "localserver/rules/units.h"
#include "proto/city_data.pb.h"
#include "rules/war.h"

namespace localserver {

constexpr int kDailyCountyAttacks = 5;
constexpr Millis kPayoutPeriod = 10 * kMinute;
using rules::kBonusPerCity;
constexpr int kCityBuildings = 4;
/// Guilds declare war and storm their cities from 18:00 to 22:00, local time.
constexpr int kFirstWarHour = 18;
constexpr int kLastWarHour = 22;
/// A guild that holds an area's state city takes this many percent of the produce of every county there that none of
/// its members holds.
constexpr double kStateTax = 10;

/// The local day of a time, counted from the epoch.
int localDayOf(Millis now, Millis utcOffset);
bool isWarHour(Millis now, Millis utcOffset);
/// Whole seconds until the next local midnight, when the guild cities pay out.
int secondsToPayday(Millis now, Millis utcOffset);

using rules::areaLevelOf;

/// Refuses an id without a row.
const tables::CityRow& cityRowOf(const tables::Config& cfg, int cityId);
using rules::isCounty;
int buildingsOf(const tables::CityRow& city);
/// The state city of an area.
int stateCityOf(int areaId);

/// A county's lord, a guild city's guild, or 0.
int ownerOf(const World& world, int cityId);
/// The counties that the lord holds, by id.
std::vector<int> countiesOf(const tables::Config& cfg, const World& world, int lordId);
/// How many counties his post lets him hold.
int countyCapOf(const tables::Config& cfg, const Lord& lord);
double bonusOf(const tables::Config& cfg, const World& world, int lordId);
/// In percent, what the county's holder pays the guild of its area's state city.
double taxOf(const tables::Config& cfg, const World& world, const tables::CityRow& county, int ownerId);
/// What the county pays its holder every period, bonus and tax included.
int earningsOf(const tables::Config& cfg, const World& world, const tables::CityRow& county, int ownerId);

/// Makes the lord the county's holder, without its former garrisons, and starts its income from now.
void takeCounty(World& world, int cityId, int lordId, Millis now);
/// Moves what his counties have produced up to now into the pool that he collects, and their tax into the funds of
/// the guilds that levy it.
void payIncome(const tables::Config& cfg, World& world, Lord& lord, Millis now);

/// Whether an attack on the county must pass through another city first.
bool needsDetour(const tables::Config& cfg, const World& world, const tables::CityRow& county, int lordId);
/// Silver or ingots, with the surcharge of a detour.
tables::Award attackCostOf(const tables::Config& cfg, const World& world, const tables::CityRow& county, int lordId);

/// The teams that stand on a building of a held city, as the screens show them.
std::vector<std::string> garrisonTextsOf(const tables::Config& cfg, const World& world, int cityId, int buildingId);
/// How many stand in the city's buildings: the armies of the tables until somebody holds it.
int garrisonCount(const tables::Config& cfg, const World& world, const tables::CityRow& city);

/// The share of a building's defenders that stand, 0 to 1, in the guild's siege or the lord's own fight.
double strengthOf(const tables::Config& cfg, const World& world, const Lord& viewer, const tables::CityRow& city,
                  int buildingId);
/// The share that stands when `beaten` of the `groups` are beaten.
double strengthLeft(int beaten, int groups);
/// The groups of defenders of a guild city's building: its helper army, then the armies or the garrisons.
int defenderGroupsOf(const tables::Config& cfg, const World& world, const tables::CityRow& city, int buildingId);

/// What a guild city pays its guild each day.
int guildFundsOf(const tables::CityRow& city);
int guildSuppliesOf(const tables::CityRow& city);

/// The city as the lord sees it.
protocol::CityInfo cityInfoOf(const tables::Config& cfg, const World& world, const Lord& viewer,
                              const tables::CityRow& city, Millis now, Millis utcOffset);

/// The lord's own guild's siege of the city, if it has begun.
const Siege* findSiege(const World& world, int cityId, int guildId);
Siege& siegeOf(World& world, int cityId, int guildId);

/// Takes one of the lord's generals out of every garrison of his.
void dropFromGarrisons(World& world, int lordId, int unitId);
/// Takes the city out of the lord's defender lists of a county or of a guild city, with the generals posted there.
void dropPostsIn(protocol::RoleData& role, int cityId, bool county);
/// Makes the lord's defender lists of the city's kind say who of his stands in it.
void rebuildDefenders(const tables::Config& cfg, World& world, Lord& lord, int cityId);

/// The picked units' ids of a picker's line-up text. Refuses a text that does not parse.
std::vector<int> pickedIdsOf(const std::string& formation);

}  // namespace localserver
