// The kinds of effect that attacks and skills show. Most of them also decide the moment at which the blow lands.
#pragma once

#include "client/battle/battle_types.h"

namespace morvex::effects {

// Animations whose listed frames strike (played_effects.cpp)

/// A basic attack's, on its target.
void startAttackEffect(BattleSkill& attack);
/// A skill's, at its aim.
void startEffect(BattleSkill& skill);
/// A skill's, carried by its first target.
void startTargetEffect(BattleSkill& skill);
/// A skill's, three times over: at its aim, and then twice further ahead of the caster.
void piecewiseEffect(BattleSkill& skill);

// Animations that only show (played_effects.cpp)

/// A skill's effect once more, at another of its targets.
void startScenePluralEffect(BattleSkill& skill, const BattleMember& unit);
void anHurtEffect(BattleSkill& skill, BattleMember& unit, int animationId);

// Projectiles, which strike what they touch (flying_effects.cpp)

/// A basic attack's, which may bounce on through its target's side.
void anBallisticEffect(BattleSkill& attack);
/// A skill's, which visits each of its targets in turn.
void startTouchEffect(BattleSkill& skill);
/// Two that fly straight to the field's right edge. The narrow one deals its damage without any roll.
void startPiercingShot(BattleSkill& skill);
void startWideShot(BattleSkill& skill);

// A zone (area_effect.cpp)

/// Deepens the damage that enemies take while they stand in the skill's rectangle.
void playRectEffect(BattleSkill& skill);

}  // namespace morvex::effects
