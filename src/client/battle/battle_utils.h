// The formulas of a fight. Each reads the units as they are at the moment, buffs and halos included.
#pragma once

#include <optional>

#include "client/battle/battle_types.h"

namespace morvex {

/// What a skill's row comes to for one unit at one level.
struct SkillNumbers {
    const tables::SkillRow* skillCfg = nullptr;
    double skillValue = 0;
    DamageType damageType = DamageType::kNone;
    double buffValue1 = 0;
    double buffValue2 = 0;
    int count = 0;
    double time = 0;
    double hurtTime = 0;
};

/// The hits that the ward of a kill softens.
inline constexpr int kWardHits = 5;

namespace battleUtils {

/// A fresh draw in [0, 1).
double uniform();
/// Whether a fresh draw is at most the chance.
bool roll(double chance);

bool calculateIsAttackSuccess(const BattleMember& attacker, const BattleMember& victim);
bool calculateIsCrit(const BattleMember& attacker, const BattleMember& victim, DamageType type);
/// Whether the victim strikes back.
bool calculateIsReAttack(const BattleMember& victim);
/// Whether the victim reflects a share of the damage.
bool calculateIsShock(const BattleMember& victim);
/// Whether a basic attack splashes.
bool calculateIsSputter(const BattleMember& attacker);
/// The share of the damage by which the attacker heals.
double calculateBloodDegree(const BattleMember& attacker, const BattleMember& victim, DamageType type);

/// May be 0 or less. Uses up a hit of the victim's ward, and shows when a shield has absorbed some.
double calculateDamage(const BattleMember& attacker, BattleMember& victim, double value, DamageType type,
                       bool isCrit = false, std::optional<double> critFactor = {});

/// The factor on a skill's values for the power paid for it.
double getPowerBonus(double powerPaid);
/// The attribute that skill rows name by a code; 0 for an unknown one.
double getAttributeValue(const BattleMember& unit, int code);
SkillNumbers calculatePassiveSkillNumerical(const BattleMember& unit, int skillId, int skillLevel);
/// The chances that a skill hits a unit, and that its debuffs then land.
double hitChance(const tables::SkillRow& row, int skillLevel, int unitLevel);
double debuffChance(const tables::SkillRow& row, int skillLevel, int unitLevel);

/// Whether a skill could be cast from where the unit stands.
bool calculateCanMagic(BattleMember& unit, int skillId);

/// Keeps a unit that is pushed back towards its own edge on the field.
double getFendPositionX(double x, BattleConfig::Side side);
/// Shortens a move forwards so that the unit stays on the field.
double getFendByPositionX(const BattleMember& unit, double dx, BattleConfig::Side side);

/// The clock's seconds if, to one decimal, they are whole.
std::optional<int> wholeSeconds(double seconds);

}  // namespace battleUtils
}  // namespace morvex
