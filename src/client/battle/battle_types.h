// The small vocabulary that the parts of a fight share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/battle/battle_config.h"
#include "engine/core/geometry.h"
#include "tables/rows/battle.h"

namespace morvex {

class Battle;
class BattleBuff;
class BattleHalo;
class BattleMember;
class BattleSkill;
class SkillEffect;

using engine::Rect;
using engine::Vec2;
using tables::DamageType;

namespace BattleConfig {

inline constexpr DamageType DAMAGE_WITH_ARMOR = DamageType::kArmor;
inline constexpr DamageType DAMAGE_WITH_MAGIC = DamageType::kMagic;
inline constexpr DamageType DAMAGE_HOLY = DamageType::kHoly;

}  // namespace BattleConfig

/// A unit's node stays on the field until the fight closes, so within a fight a plain pointer to one is safe.
using Units = std::vector<BattleMember*>;
using EffectList = std::vector<std::shared_ptr<SkillEffect>>;

/// One of something for each value of an enumeration of 1 and 2, such as the sides.
template <class Key, class Value>
class OnePer {
public:
    Value& operator[](Key key) { return values_.at(key - 1); }
    const Value& operator[](Key key) const { return values_.at(key - 1); }

private:
    std::array<Value, 2> values_{};
};

/// Whom a list of units holds. Asking for those that a basic attack may choose counts as a use of a banishment.
enum class Pick { Anyone, Attackable };

/// An item as a chest holds it and a result card shows it.
struct Reward {
    int type = 0;
    int cfgId = 0;
    std::int64_t amount = 0;
};

/// The beat of the fight's clock and of the buffs' durations, in seconds.
inline constexpr double kBattleTick = 0.1;
inline constexpr double kFightSeconds = 90;

/// The power from which a super skill is ready, makes it stronger, and is full.
inline constexpr double kPowerReady = 800;
inline constexpr double kPowerStrong = 1000;
inline constexpr double kPowerFull = 1200;

/// Effects and pick-ups lie above all units, and what is drawn on a unit above its model.
inline constexpr int kAboveField = 10000;
inline constexpr int kAboveModel = 1000;

constexpr double gridsToPixels(double cells) {
    return cells * BattleConfig::MAP_GRID_WIDTH;
}

inline Vec2 toVec2(tables::Offset offset) {
    return {offset.x, offset.y};
}

/// The passive skills, by what they do.
namespace Passive {

enum Id {
    kStunChance = 1025,
    kEvasion = 1021,
    kRetaliation = 1037,
    kBleedChance = 1038,
    kHealOnEnemyDeath = 1042,
    kBouncingShot = 1045,
    kBurst = 1050,
    kPartingGift = 1054,
    kEveryFourthCritical = 1061,
    kDrain = 1074,
    kFrenzy = 1078,
    kMagicBreaker = 1086,
    kPierce = 1124,
    kRevival = 1146,
    kWardOnKill = 1152,
    kCleave = 1154,
    kHeavyBlow = 1164,
    kSoulEater = 1181,
};

}  // namespace Passive
}  // namespace morvex
