// The effects that fly, and strike when their position lies in a unit's hit box. A box stays where it was made.
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"
#include "client/battle/effects.h"
#include "client/battle/skill_effect.h"
#include "client/battle/targets.h"
#include "engine/scene/action.h"

namespace morvex::effects {
namespace {

namespace act = engine::act;

constexpr engine::Size kAttackBox{200, 150};
constexpr engine::Size kNarrowBox{50, 150};
constexpr engine::Size kWideBox{100, 200};
constexpr double kLegSeconds = 0.25;

/// It stands on the unit's feet.
Rect hitBox(const BattleMember& unit, engine::Size size) {
    return {unit.position() - Vec2{size.width / 2, 0}, size};
}

Vec2 chestOf(const BattleMember& unit) {
    return unit.position() + Vec2{0, 80};
}

/// Moves to a point, turned as seen from another. The art points along x.
engine::Action flight(double seconds, Vec2 from, Vec2 to) {
    const double degrees = std::atan2(from.y - to.y, to.x - from.x) * 180 / std::numbers::pi;
    return act::spawn({act::rotateTo(0.01, degrees), act::moveTo(seconds, to)});
}

class FlyingEffect : public SkillEffect {
public:
    explicit FlyingEffect(BattleSkill& skill) : SkillEffect(skill, skill.caster.battle.effectList) {}

protected:
    /// Looks for a contact, once a frame.
    virtual void poll() = 0;

    void watch() {
        effect->schedule(0, holding([this] { pollUnlessOver(); }));
    }

    /// The effect ends with the flight, after a last look from where that has brought it.
    void flyToTheEnd(std::vector<engine::Action> legs) {
        legs.push_back(act::call(holding([this] {
            pollUnlessOver();
            destory();
        })));
        effect->runAction(act::sequence(std::move(legs)));
        watch();
    }

private:
    void pollUnlessOver() { battle.isEnd ? destory() : poll(); }
};

class Projectile : public FlyingEffect {
public:
    using FlyingEffect::FlyingEffect;

protected:
    virtual void fly() { flyToTheEnd({flight(0.2, effect->position(), chestOf(victim()))}); }
    virtual void afterHit() { destory(); }

    BattleMember& victim() const { return *skill->referenceTtarget; }

    Rect box;

private:
    void start() override {
        const Vec2 muzzle = caster.position() + caster.ahead(toVec2(caster.heightInfo->coordinate));
        if (!show(GAF_TYPE_ATTACK, caster.heightInfo->effect, battle, kAboveField, muzzle)) return;
        box = hitBox(victim(), kAttackBox);
        fly();
    }

    void poll() override {
        if (victim().isDead) return destory();
        if (!box.contains(effect->position())) return;
        skill->calculateAttackDamage();
        if (effect) afterHit();
    }
};

/// Goes on from each unit to the nearest of its side that it has not hit.
class BouncingProjectile : public Projectile {
public:
    using Projectile::Projectile;

private:
    void fly() override {
        unhit_ = battleUtils::calculateScopeTarget(victim(), Pick::Attackable, Scope::wholeField()).friends;
        headForVictim();
        watch();
    }

    void afterHit() override {
        if (unhit_.empty()) return destory();
        battleUtils::sortNearestFirst(unhit_, victim());
        skill->referenceTtarget = unhit_.front();
        unhit_.erase(unhit_.begin());
        box = hitBox(victim(), kNarrowBox);
        headForVictim();
    }

    void headForVictim() {
        effect->stopAllActions();
        effect->runAction(flight(0.1, effect->position(), chestOf(victim())));
    }

    Units unhit_;
};

/// A skill's projectile. It touches each target once at most.
class TouchEffect : public FlyingEffect {
public:
    TouchEffect(BattleSkill& skill, engine::Size boxSize) : FlyingEffect(skill) {
        for (BattleMember* unit : skill.target) marks_.push_back({unit, hitBox(*unit, boxSize)});
    }

protected:
    virtual std::vector<engine::Action> course(Vec2 from) const {
        std::vector<engine::Action> legs;
        for (const BattleMember* unit : skill->target) legs.push_back(flight(kLegSeconds, from, chestOf(*unit)));
        return legs;
    }

    virtual void touch(BattleMember& unit) { skill->actionTouchEffectNormal(unit); }

private:
    struct Mark {
        BattleMember* unit;
        Rect box;
        bool touched = false;
    };

    void start() override {
        if (showSkill(caster.position() + offset())) flyToTheEnd(course(effect->position()));
    }

    void poll() override {
        for (Mark& mark : marks_) {
            if (effect && mark.box.contains(effect->position()) && !std::exchange(mark.touched, true))
                touch(*mark.unit);
        }
    }

    std::vector<Mark> marks_;
};

/// Heads for where the line from the field's corner through the aim meets the right edge, whoever shoots.
class StraightShot : public TouchEffect {
public:
    using TouchEffect::TouchEffect;

private:
    std::vector<engine::Action> course(Vec2 from) const override {
        const Vec2 aim = *skill->effectPos;
        const double edge = engine::kDesignSize.width;
        // An aim on the left edge gives no such line.
        const double y = std::abs(aim.x) < 1 ? aim.y : aim.y * edge / aim.x;
        return {flight(kLegSeconds, from, {edge, y})};
    }
};

/// Only the last target of its list takes the full value.
class PiercingShot : public StraightShot {
public:
    explicit PiercingShot(BattleSkill& skill) : StraightShot(skill, kNarrowBox), numbers_(skill.numbers()) {}

private:
    void touch(BattleMember& unit) override {
        const double value = numbers_.skillValue * skill->powerBonus();
        skill->hitEffect(unit);
        unit.onDamage(caster, numbers_.damageType, &unit == skill->target.back() ? value : value * 0.8);
    }

    SkillNumbers numbers_;
};

}  // namespace

void anBallisticEffect(BattleSkill& attack) {
    if (attack.caster.battle.isEnd || !attack.referenceTtarget || attack.referenceTtarget->isDead) return;
    if (attack.caster.passiveSkill.contains(Passive::kBouncingShot)) {
        SkillEffect::launch<BouncingProjectile>(attack);
    } else {
        SkillEffect::launch<Projectile>(attack);
    }
}

void startTouchEffect(BattleSkill& skill) {
    SkillEffect::launch<TouchEffect>(skill, kNarrowBox);
}

void startPiercingShot(BattleSkill& skill) {
    battleUtils::sortNearestFirst(skill.target, skill.caster);
    SkillEffect::launch<PiercingShot>(skill);
}

void startWideShot(BattleSkill& skill) {
    SkillEffect::launch<StraightShot>(skill, kWideBox);
}

}  // namespace morvex::effects
