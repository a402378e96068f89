// An aura that one unit holds over its members: a fixed list of units, or whoever stands near it.
#pragma once

#include "client/battle/battle_types.h"
#include "engine/scene/node.h"

namespace morvex {

namespace Halo {

enum Id {
    PHY_ATTACK = 1000,
    MAG_ATTACK = 1001,
    PHY_CRIT = 1002,
    MAG_CRIT = 1003,
    PHY_BLOOD = 1004,
    MAG_BLOOD = 1005,
    PHY_DEFEND = 1006,
    MAG_DEFEND = 1007,
    ATTACK_SPEED = 1008,
    DAMAGE_HALO = 1009,
    DOD = 1010,
    AUTO_MP = 1011,
    MO_WEI = 1012,
};

/// Who within reach belongs to a halo that follows its caster.
enum class Members { FriendsAndCaster = 1, Enemies = 2, EnemiesAndCaster = 4 };

/// By the skill that makes the halo.
Members calculateHaloTargetType(int actionId);

}  // namespace Halo

/// Held by the fight's `haloList`.
class BattleHalo : public std::enable_shared_from_this<BattleHalo> {
public:
    /// Takes effect at once. It lasts `leftTime` seconds and strikes every `checkTime`; 0 is for ever, and never.
    static void create(int id, int actionId, BattleMember& caster, const Units& members, double value,
                       double leftTime = 0, double checkTime = 0);

    void updateTarget(double dt);
    /// Ends it, and takes it out of the fight's list.
    void loseEffect();
    /// Only for the unit's `loseHalo`, which is how a member leaves.
    void removeMember(BattleMember& unit);

    const int id;
    const int actionId;
    BattleMember& caster;
    const double value;

private:
    BattleHalo(int id, int actionId, BattleMember& caster, double value, double leftTime);

    void takeEffect(const Units& members, double checkTime);
    void triggerEffect();
    void addMember(BattleMember& unit);
    Units unitsInReach() const;
    void startAnPlay();
    void endAnPlay();

    const tables::HaloRow& config;
    const double leftTime;
    double time = 0;
    Units target;
    engine::Weak<engine::Node> effect;
    engine::Timer strikeTimer_;
};

}  // namespace morvex
