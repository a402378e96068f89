// The rules of the territory war that its screens show: the areas' gates, the costs and the countdowns.
#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"

namespace tables {
struct Award;
struct CityRow;
}  // namespace tables

namespace morvex::war {

/// The lord's level cap, which every area shows as its upper level.
inline constexpr int kTopLevel = 75;

/// An area of the world map: where its button stands and how it is drawn.
struct Area {
    int id;
    int minLevel;
    engine::Vec2 centre;
    int depth;
    /// Of the level label's bottom middle.
    engine::Vec2 labelFoot;
};

/// Null for an id that is no area.
const Area* findArea(int areaId);

/// A county is fought by one lord; the others by guilds.
bool isCounty(const tables::CityRow& city);

/// In guild money.
int declarationCost(const tables::CityRow& city);

/// What an attack on a county costs in the currency of `attackCurrencyOf`, before a detour's surcharge: a share of
/// the configured produce while nobody holds it, else of what it pays its holder.
double countyAttackCost(const tables::CityRow& county, std::optional<int> ownersEarnings);
int attackCurrencyOf(const tables::CityRow& county);
/// The first and the last entry of the produce that is not war merit; null without one.
const tables::Award* firstProduceOf(const tables::CityRow& county);
const tables::Award* lastProduceOf(const tables::CityRow& county);

/// Whole seconds of a countdown in milliseconds, rounded.
long long secondsOf(long long milliseconds);

/// "2.5%", "5%", "0%".
std::string bonusText(int cities);

}  // namespace morvex::war
