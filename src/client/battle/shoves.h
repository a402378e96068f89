// The ways in which a hit moves a unit. Each replaces whatever moved it before. Distances are in grid cells.
#pragma once

#include "client/battle/battle_types.h"

namespace morvex::shoves {

inline constexpr double kSeconds = 0.2;

/// The x so far behind a unit, towards the edge that a side comes from, and still on the field.
double behind(const BattleMember& unit, BattleConfig::Side side, double cells);

void knockBack(BattleMember& unit, double cells);
/// Brings a unit that stands further off to this distance in front of the caster.
void pull(BattleMember& unit, const BattleMember& caster, double cells);
void knockUp(BattleMember& unit, double seconds);

}  // namespace morvex::shoves
