// What individual skills do beyond their rows, at fixed points of the resolution that all share.
#pragma once

#include "client/battle/battle_skill.h"

namespace morvex {

struct SpecialSkill {
    using Step = void (*)(BattleSkill&);
    using HitStep = void (*)(BattleSkill&, const Hit&);

    /// At every hit of the skill, before any unit is hit.
    Step beforeHits = nullptr;
    /// What its damage value does to a unit. Without it the skill deals no damage.
    HitStep strike = nullptr;
    /// Runs even for a row without a damage value.
    HitStep afterStrike = nullptr;
    /// Draws how long the buffs last when the first of them is a debuff that lands.
    double (*debuffDuration)() = nullptr;
    /// In grid cells: what the pulling and the pushing frames of its movement do.
    std::optional<double> pullTo;
    std::optional<double> knockBack;
    /// The caster's own move.
    Step dash = nullptr;
    /// In place of the usual effect at the aim.
    Step opening = nullptr;
    bool showsOnEveryTarget = false;
    /// In place of the usual projectile, which visits each target.
    Step launch = nullptr;
    /// The `strike` of its projectile.
    HitStep touch = nullptr;
};

/// All empty for a skill that only attaches the buffs and halos of its row.
const SpecialSkill& specialSkill(int skillId);

}  // namespace morvex
