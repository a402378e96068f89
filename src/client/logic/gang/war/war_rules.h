// The rules of the territory war that its screens show: the areas' gates, the costs and the countdowns.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "rules/war.h"
#include "tables/ids.h"

namespace tables {
struct Award;
struct CityRow;
}  // namespace tables

namespace morvex::war {

/// The lord's level cap, which every area shows as its upper level.
using tables::kTopLevel;

/// An area of the world map: where its button stands and how it is drawn.
struct Area {
    int id;
    engine::Vec2 centre;
    int depth;
    /// Of the level label's bottom middle.
    engine::Vec2 labelFoot;

    int minLevel() const { return rules::areaLevelOf(id).value_or(0); }
};

/// Null for an id that is no area.
const Area* findArea(int areaId);

using rules::attackCurrencyOf;
using rules::countyAttackCost;
using rules::declarationCost;
using rules::firstProduceOf;
using rules::isCounty;
/// The last entry of the produce that is not war merit; null without one.
const tables::Award* lastProduceOf(const tables::CityRow& county);

/// Whole seconds of a countdown in milliseconds, rounded.
long long secondsOf(long long milliseconds);

/// "2.5%", "5%", "0%".
std::string bonusText(int cities);

}  // namespace morvex::war
