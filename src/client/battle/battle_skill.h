// One action of a unit: a basic attack, or one cast of a skill.
#pragma once

#include <optional>

#include "client/battle/battle_buff.h"
#include "client/battle/battle_utils.h"

namespace morvex {

/// How a hit moves the unit that it lands on.
enum class Displacement { None = 0, Pull = 1, KnockUp = 2, KnockBack = 3 };

/// One landing of a skill on one unit.
struct Hit {
    BattleMember& unit;
    /// The one roll that decides every debuff of this hit.
    bool debuffsLand;
    double value = 0;
    DamageType kind = DamageType::kNone;
};

/// Shared by its caster and its effects, which may outlast the cast. Whoever calls into it holds it meanwhile.
class BattleSkill : public std::enable_shared_from_this<BattleSkill> {
public:
    static std::shared_ptr<BattleSkill> create(BattleMember& caster, int skillId, int skillLevel, double usePower = 0);
    /// A taunted unit has its target specified.
    static std::shared_ptr<BattleSkill> createAttack(BattleMember& caster, BattleMember* specifiedTarget = nullptr);

    bool isPlayedBy(tables::PlayWay way) const { return skillCfg && skillCfg->playWay == way; }
    /// The row's numbers as of now, without the bonus of the power paid.
    SkillNumbers numbers() const;
    double powerBonus() const { return battleUtils::getPowerBonus(usePower); }

    // Getting there (battle_skill.cpp)

    /// Starts the action, takes one step towards its aim, or drops it.
    void chooseTarget();
    /// The caster forgets the action. Nothing that is under way stops.
    void destory();

    // The landing of a basic attack (basic_attack.cpp)

    void calculateAttackDamage();

    // The landing of a skill (skill_hit.cpp)

    /// One hit on every unit of `target`.
    void actionEffectNormal(Displacement displacement = Displacement::None);
    /// The hit of its projectile on one unit.
    void actionTouchEffectNormal(BattleMember& unit);
    void outActionEffectPlay();
    void outTouchEffectPlay();
    void startDisplacement();
    /// How a struck unit reacts. A `blowEffect` above 0 is an animation to show on it.
    void hitEffect(BattleMember& unit, bool shake, int blowEffect);
    /// The same, as the skill's row has it.
    void hitEffect(BattleMember& unit);
    bool rollDebuffs(const BattleMember& unit) const;

    BattleMember& caster;
    /// 0 for a basic attack, which has no row.
    const int actionId;
    const tables::SkillRow* const skillCfg;
    const int skillLevel;
    /// What was paid for a super skill; 0 for any other action.
    const double usePower;

    /// Whom a basic attack aims at, even when that unit falls meanwhile.
    BattleMember* referenceTtarget = nullptr;
    /// Whom a skill strikes, where it aims, and the area of an area skill. The point stays when the units move.
    Units target;
    std::optional<Vec2> effectPos;
    std::optional<Rect> rect;

private:
    BattleSkill(BattleMember& caster, int actionId, int skillLevel, double usePower);

    void aimAttack();
    void aimSkill();
    bool isCrowded() const;
    void stepTowards(Vec2 aim, BattleConfig::Direction direction);
    void takeEffect();
    /// Gives the action up, and leaves the caster free.
    void drop();

    void strikeInStance(BattleMember& victim, const BattleBuff& stance, double splashShare);
    void strikePlainly(BattleMember& victim);
    void strikePiercing(BattleMember& victim);
    void strikeInBurst();
    double applyAttackPassives(BattleMember& victim);
    void strike(BattleMember& victim, DamageType kind, double value);
    void splash(BattleMember& victim, double value);
    void rollBleeding(BattleMember& victim);
    static bool evades(const BattleMember& victim);

    bool reaches(BattleMember& unit, bool mayEvade) const;
    void landOn(BattleMember& unit, Displacement displacement);
    void displace(BattleMember& unit, Displacement displacement);
    Hit withDamage(Hit hit) const;
    void attachBuffs(const Hit& hit, bool halosToo);
    void raiseHalos(const Units& members);

    BattleMember* specifiedTarget = nullptr;
};

}  // namespace morvex
