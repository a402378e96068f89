// The cities of the territory war: who holds them, what they pay, and how a city looks to one lord.
#pragma once

#include <optional>

#include "localserver/options.h"
#include "localserver/rules/units.h"
#include "proto/city_data.pb.h"

namespace localserver {

constexpr int kCountyClass = 1;
constexpr int kDailyCountyAttacks = 5;
constexpr Millis kPayoutPeriod = 10 * kMinute;
/// Each city a lord holds raises the produce of all of them by this many percent.
constexpr double kBonusPerCity = 2.5;

/// The lowest lord level that may enter an area; nullopt for an id that is no area.
std::optional<int> areaLevelOf(int areaId);

/// Refuses an id without a row.
const tables::CityRow& cityRowOf(const tables::Config& cfg, int cityId);

const CityState* findCity(const World& world, int cityId);
/// Adds the state of a city that nobody has held yet.
CityState& cityStateOf(World& world, int cityId);

/// The counties that the lord holds, by id.
std::vector<int> countiesOf(const tables::Config& cfg, const World& world, int lordId);
/// How many counties his post lets him hold.
int countyCapOf(const tables::Config& cfg, const Lord& lord);
double bonusOf(const tables::Config& cfg, const World& world, int lordId);
/// What the county pays its holder every period, bonus included.
int earningsOf(const tables::Config& cfg, const World& world, const tables::CityRow& county, int ownerId);

/// Moves what his counties have produced up to now into the pool that he collects.
void payIncome(const tables::Config& cfg, World& world, Lord& lord, Millis now);

/// Whether an attack on the county must pass through another city first.
bool needsDetour(const tables::Config& cfg, const World& world, const tables::CityRow& county, int lordId);
/// Silver or ingots, with the surcharge of a detour.
tables::Award attackCostOf(const tables::Config& cfg, const World& world, const tables::CityRow& county, int lordId);

/// The city as the lord sees it.
protocol::CityInfo cityInfoOf(const tables::Config& cfg, const World& world, const Lord& viewer,
                              const tables::CityRow& city, Millis now);

/// How many stand in the city's buildings: the armies of the tables until somebody holds it.
int garrisonCount(const tables::Config& cfg, const World& world, const tables::CityRow& city);

/// Takes one of the lord's generals out of every garrison team of his.
void dropFromGarrisons(World& world, int lordId, int unitId);

/// Null for a lord who is not in the world.
const Lord* findLordById(const World& world, int roleId);

/// The entries of a stored team; nothing for a text that does not parse.
struct TeamMember {
    int ownerId = 0;
    int type = 0;
    int value = 0;
    int cfgId = 0;
};
std::vector<TeamMember> membersOf(const std::string& teamText);
/// The picked units' ids of a picker's line-up text. Refuses a text that does not parse.
std::vector<int> pickedIdsOf(const std::string& formation);
/// The lord's own units as a stored garrison team.
std::string garrisonTextOf(const tables::Config& cfg, const Lord& lord, const std::vector<int>& unitIds);

}  // namespace localserver
