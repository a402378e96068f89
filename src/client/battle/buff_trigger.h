// The gates that a unit passes before it does something. A buff that closes one clears the unit's permission, which
// only the next period of its clock restores, and is usually used once by that.
#pragma once

#include "client/battle/battle_types.h"

namespace morvex::BuffTrigger {

/// `canPlay`
void triggerBeforePlay(BattleMember& unit);
/// `canAction`
void triggerBeforeAction(BattleMember& unit);
/// `canAttck`
void triggerBeforeAttack(BattleMember& unit);
/// `canMagic`
void triggerBeforeMagic(BattleMember& unit);
/// `canMove`
void triggerBeforeMove(BattleMember& unit);
/// `canBeAttack`, which this gate also restores.
void triggerBeforeSelectAttackTarget(BattleMember& unit);
/// `canAddDeBuf`
void triggerBeforeAddBuff(BattleMember& unit);

/// Returns the damage that the victim is really to take.
[[nodiscard]] double triggerBeforeDamage(BattleMember& victim, double damage);
/// Passes shares of the damage on to the units that are linked to the victim.
void triggerAfterDamage(BattleMember& victim, DamageType kind, double damage);

/// One period of a buff.
void triggerTimeSchedule(BattleBuff& buff);

}  // namespace morvex::BuffTrigger
