// The territory war's rules: the lord level of each area, what a guild pays to declare war on a city, what attacking
// a county costs, and what each county held adds to the produce of all.
#pragma once

#include <optional>

namespace tables {
struct Award;
struct CityRow;
}  // namespace tables

namespace rules {

/// Each county a lord holds raises the produce of all of them by this many percent.
constexpr double kBonusPerCity = 2.5;

/// The lowest lord level that may enter an area; nothing for an id that is no area.
std::optional<int> areaLevelOf(int areaId);

/// A county is fought by one lord; the others by guilds.
bool isCounty(const tables::CityRow& city);

/// In guild money.
int declarationCost(const tables::CityRow& city);

/// The first entry of a county's produce that is not war merit; null without one.
const tables::Award* firstProduceOf(const tables::CityRow& county);
/// Ingots for a county that produces ingots, else silver.
int attackCurrencyOf(const tables::CityRow& county);
/// What an attack on a county costs in the currency of `attackCurrencyOf`, before a detour's surcharge: a share of
/// the configured produce while nobody holds it, else of what it pays its holder each period.
double countyAttackCost(const tables::CityRow& county, std::optional<int> holdersEarnings);

}  // namespace rules
