// A timed status that one unit puts on another.
#pragma once

#include "client/battle/battle_types.h"
#include "engine/core/scheduler.h"

namespace morvex {

namespace Buff {

enum Id {
    DIZZY = 100,
    SILENCE = 101,
    SLEEP = 102,
    CHARM = 103,
    FROZEN = 104,
    PETROCHEMICAL = 105,
    DEFORMATION = 106,
    FREEZE = 107,
    DOMINANT = 108,
    SARCASM = 109,
    ARMOR_PENETRATION = 110,
    MAGIC_PENETRATION = 111,
    SLOW_DOWN = 112,
    BLEEDING = 113,
    POISONING = 114,
    CALCINATION = 115,
    CURSE = 116,
    WEAK = 117,
    EXILE = 118,
    CURE_DEGREE_DOWN = 120,
    CASTER_DAMAGE_LINK = 121,
    MAG_ATT_DOWN = 122,
    PHY_CRIT_DOWN = 123,
    MAG_CRIT_DOWN = 124,
    PHY_BLOOD_DOWN = 125,
    MAG_BLOOD_DOWN = 126,
    ATK_SPEED_DOWN = 127,
    MUZZLE = 128,
    DEFEND_DOWN = 129,
    DAMAGE_DEGREE_UP = 130,

    IMMUNE_PHY = 200,
    IMMUNE_MAG = 201,
    PHY_ATT_UP = 202,
    MAG_ATT_UP = 203,
    PHY_CRIT_UP = 204,
    PHY_BLOOD_UP = 205,
    ARMOR_UP = 206,
    MAGIC_UP = 207,
    DOD_UP = 209,
    MOVE_SPEED_UP = 210,
    ATTACK_SPEED_UP = 211,
    SHIELD = 212,
    SHIELD_PHY = 213,
    SHIELD_MAG = 214,
    DEATH_CURE = 216,
    ADD_HP = 217,
    ADD_POWER = 218,
    HP_CURE = 219,
    POWER_CURE = 220,
    IMMUNE = 221,
    PURIFICATION = 222,
    DEPORTATION = 223,
    CURE_DEGREE_UP = 224,
    MAG_CRIT_UP = 225,
    MAG_BLOOD_UP = 226,
    MODEL_WU_SHUANG = 227,
    MODEL_ZHAN_MO = 228,
};

/// An id that starts with the digit 1 is a debuff.
constexpr BattleConfig::BuffKind kindOf(int id) {
    while (id >= 10) id /= 10;
    return id == 1 ? BattleConfig::DE_BUFF : BattleConfig::BE_BUFF;
}

}  // namespace Buff

struct BuffRule;

/// A time, count or period of 0 is none.
struct BuffTerms {
    double value = 0;
    /// The seconds and the uses after which it ends.
    double time = 0;
    int count = 0;
    /// Between its strikes or heals.
    double period = 0;
    /// The row of the skill that made it.
    const tables::SkillRow* config = nullptr;
};

/// Held by its target's `buffList`. What each one does stands in "buff_rules.cpp", and what it blocks in
/// "buff_trigger.cpp".
class BattleBuff : public std::enable_shared_from_this<BattleBuff> {
public:
    /// Does nothing when the target refuses it.
    static void create(int id, BattleMember& caster, BattleMember& target, const BuffTerms& terms);

    /// One use, which may be its last.
    void addCount();
    /// Only for the target's `loseBuff`, which is how a buff is ended.
    void loseEffect();

    const int id;
    const BattleConfig::BuffKind type;
    BattleMember& caster;
    BattleMember& target;
    const double value;
    const tables::SkillRow* const config;
    const double leftTime;
    const int triggerCount;
    const BuffRule& rule;
    /// What its rule has given and has to take back, where that is not simply `value`.
    double gain = 0;

private:
    BattleBuff(int id, BattleMember& caster, BattleMember& target, const BuffTerms& terms);

    /// A timer whose ticks are lost while the fight is paused.
    engine::Timer every(double seconds, void (*tick)(BattleBuff&));
    void age();
    void takeEffect();
    void anBuff();
    void showTransformed();
    void unBuff();

    double time = 0;
    int count = 0;
    bool ended_ = false;
    engine::Timer periodTimer_, durationTimer_;
};

}  // namespace morvex
