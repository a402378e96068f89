// The effects that play through their frames where they stand.
#include "client/base/lists.h"
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"
#include "client/battle/effects.h"
#include "client/battle/skill_effect.h"
#include "client/battle/targets.h"

namespace morvex::effects {
namespace {

/// Ends on its last frame, which therefore never strikes, and when the fight or the unit that it is about is gone.
class PlayedEffect : public SkillEffect {
public:
    PlayedEffect(BattleSkill& skill, EffectList& list, BattleMember* subject = nullptr)
        : SkillEffect(skill, list), subject(subject) {}

protected:
    /// Puts the animation in place, and returns whether there is one.
    virtual bool appear() = 0;
    virtual void onFrame(int /*frame*/) {}
    virtual void onLastFrame() { destory(); }

    // The listener is attached to the animation that appear has put in place, so appear has to
    // come first. The end of the fight and the subject's death are tested ahead of the frame
    // hooks, so a blow due on that very frame is not struck.
    void start() override {
        if (!appear()) return;
        effect->setFrameListener(holding([this](int frame) {
            if (battle.isEnd || (subject && subject->isDead)) return destory();
            frame == effect->frameCount() ? onLastFrame() : onFrame(frame);
        }));
    }

    /// Turns the animation as the unit faces, within the width that it covers facing right.
    void mirrorAs(const BattleMember& unit) {
        effect->setScaleX(unit.facing());
        if (!unit.facesRight()) effect->setPositionX(effect->position().x - effect->contentSize().width);
    }

    // Every listed frame that reaches this strikes once, so a skill with three blow points before
    // its last frame hits three times.
    void hitOnBlowPoint(int frame) {
        if (utils::isObjInTable(skill->skillCfg->blowPoint, frame)) skill->actionEffectNormal();
    }

    // Null for an effect that is not tied to one unit; such an effect runs on until its frames or
    // the fight end.
    BattleMember* const subject;
};

// The basic attack takes its animation and blow points from the caster's heightInfo instead of the
// skill's row, and deals damage through calculateAttackDamage. It needs a subject, which
// startAttackEffect checks for.
class AttackEffect : public PlayedEffect {
public:
    using PlayedEffect::PlayedEffect;

private:
    bool appear() override {
        // The position is read once and the field is the parent, so the effect stays put if the
        // target walks away.
        if (!show(GAF_TYPE_ATTACK, caster.heightInfo->effect, battle, kAboveField, subject->position())) return false;
        effect->setScaleX(caster.facing());
        return true;
    }

    void onFrame(int frame) override {
        if (utils::isObjInTable(caster.heightInfo->blowPoint, frame)) skill->calculateAttackDamage();
    }
};

class AimedEffect : public PlayedEffect {
public:
    using PlayedEffect::PlayedEffect;

private:
    bool appear() override {
        // The aim must be set before the launch, as it is dereferenced unchecked.
        if (!showSkill(*skill->effectPos + offset())) return false;
        mirrorAs(caster);
        return true;
    }

    void onFrame(int frame) override { hitOnBlowPoint(frame); }
};

// It has no frame hook of its own, so it is purely a picture and strikes nothing.
class CopyEffect : public PlayedEffect {
public:
    CopyEffect(BattleSkill& skill, EffectList& list, Vec2 position) : PlayedEffect(skill, list), position_(position) {}

private:
    bool appear() override {
        if (!showSkill(position_)) return false;
        mirrorAs(caster);
        return true;
    }

    Vec2 position_;
};

// The animation hangs on the unit's armature and in the unit's own effect list, and so moves along
// with it, unlike the effects placed on the field.
class TargetEffect : public PlayedEffect {
public:
    TargetEffect(BattleSkill& skill, BattleMember& unit) : PlayedEffect(skill, unit.effectList, &unit) {}

private:
    bool appear() override {
        if (!show(GAF_TYPE_SKILL, skill->skillCfg->skillEffects, *subject->armature, kAboveModel, {})) return false;
        mirrorAs(*subject);
        return true;
    }

    void onFrame(int frame) override { hitOnBlowPoint(frame); }
};

// Shows a hit on the unit without causing one: the inherited frame hook does nothing.
class HurtEffect : public PlayedEffect {
public:
    HurtEffect(BattleSkill& skill, BattleMember& unit, int animationId)
        : PlayedEffect(skill, unit.effectList, &unit), animationId_(animationId) {}

private:
    bool appear() override { return show(GAF_TYPE_HURT, animationId_, *subject, kAboveModel, {}); }

    int animationId_;
};

// Plays the skill's animation up to three times, first at the aimed spot and then 20 and 25 cells
// ahead of the caster, with new targets for each later stage.
class StagedEffect : public PlayedEffect {
public:
    using PlayedEffect::PlayedEffect;

private:
    /// How many cells ahead of the caster the stages after the first stand, and how far each reaches.
    static constexpr std::array kLaterStages = {20.0, 25.0};
    static constexpr double kReach = 4;

    bool appear() override {
        // The offset belongs to the aimed spot; later stages have their exact place computed in
        // onLastFrame.
        if (!showSkill(*skill->effectPos + (count == 0 ? offset() : Vec2{}))) return false;
        effect->setScaleX(caster.facing());
        return true;
    }

    void onFrame(int frame) override { hitOnBlowPoint(frame); }

    void onLastFrame() override {
        // The count goes 0, 1, 2 as the stages end, and at 2 there is no later stage left, so the
        // effect is over.
        if (count == kLaterStages.size()) return destory();
        effect->removeFromParent();
        const double distance = kLaterStages[count++];
        // Targets and position are renewed before start, because appear reads the position and the
        // blow points hit the targets. Both are measured from where the caster stands now, not
        // where he stood at the launch.
        skill->target = battleUtils::calculateRangeAreaTarget(caster, tables::SkillTarget::kEnemies, distance, kReach);
        skill->effectPos = caster.position() + caster.ahead({gridsToPixels(distance), 0});
        start();
    }

    /// The stages that are over.
    size_t count = 0;
};

EffectList& fieldOf(const BattleSkill& skill) {
    return skill.caster.battle.effectList;
}

}  // namespace

void startAttackEffect(BattleSkill& attack) {
    if (attack.referenceTtarget) SkillEffect::launch<AttackEffect>(attack, fieldOf(attack), attack.referenceTtarget);
}

void startEffect(BattleSkill& skill) {
    SkillEffect::launch<AimedEffect>(skill, fieldOf(skill));
}

void startTargetEffect(BattleSkill& skill) {
    // The list is tested for being empty before its first entry is read. The other targets get no
    // animation.
    if (!skill.target.empty() && !skill.target.front()->isDead)
        SkillEffect::launch<TargetEffect>(skill, *skill.target.front());
}

void piecewiseEffect(BattleSkill& skill) {
    SkillEffect::launch<StagedEffect>(skill, fieldOf(skill));
}

void startScenePluralEffect(BattleSkill& skill, const BattleMember& unit) {
    // The position is copied at the launch, so the picture does not follow the unit.
    SkillEffect::launch<CopyEffect>(skill, fieldOf(skill), unit.position());
}

void anHurtEffect(BattleSkill& skill, BattleMember& unit, int animationId) {
    SkillEffect::launch<HurtEffect>(skill, unit, animationId);
}

}  // namespace morvex::effects
