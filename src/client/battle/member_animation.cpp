// A unit's model. Its frame events land the blows, and the end of a movement frees the unit for its next action.
#include "client/base/log.h"
#include "client/battle/battle.h"
#include "client/battle/battle_buff.h"
#include "client/battle/battle_media.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"
#include "client/battle/buff_trigger.h"
#include "client/battle/effects.h"
#include "client/game.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

namespace act = engine::act;
using tables::AttackModel;
using tables::PlayWay;

/// For every basic attack, and every skill but the super skill.
constexpr double kPowerPerAction = 40;
// One leg of the wander in anChaos, which runs it forwards and then negated, so a full round ends
// where it began.
constexpr Vec2 kWanderLeg{64, 0};

// The frame events of the models.
constexpr std::string_view kMeleeHit = "101";
constexpr std::string_view kSkillHit = "102";
constexpr std::string_view kKnockUpHit = "103";
constexpr std::string_view kKnockBackHit = "104";
constexpr std::string_view kPullHit = "105";
constexpr std::string_view kLaunch = "1000";
constexpr std::string_view kDash = "1001";

bool isAttack(const std::string& movement) {
    return movement == "attack" || movement == "attack2";
}

bool isSkill(const std::string& movement) {
    return movement.starts_with("skill");
}

}  // namespace

// Only the model is mirrored, by the sign of its horizontal scale; the unit's own node keeps its
// scale. Buildings do not turn.
void BattleMember::face(double facing) {
    if (!isBuilding) armature->setScaleX(facing);
}

// Replaces whatever motion is under way, then decides by the state at the end of the motion, not
// at its start. A stepping unit looks for a target again; otherwise a unit still charmed starts
// another round of wandering, which comes back here through anChaos.
void BattleMember::switchCurAction(const engine::Action& motion) {
    const auto goOn = [this] {
        if (curAction == kStepping) {
            // The local copy keeps the skill alive through the call, even if activeAction is reset
            // or replaced inside it.
            if (const auto stepping = activeAction) stepping->chooseTarget();
        } else if (findBuff(Buff::CHARM)) {
            anChaos();
        }
    };
    // The old motion has to go first, or two motions would move the unit at once and each would
    // run its own follow-up.
    stopCurAction();
    action = runAction(act::sequence({motion, act::call(goOn)}));
}

// Drops what the unit is doing and returns it to idling or walking. How much is dropped depends on
// the action: a melee attack and a step lose their activeAction, while a skill goes through
// finishCast, which may let it live on.
void BattleMember::interruptAction() {
    if (curAction == kBasicAttack) {
        // What a ranged attack has launched goes on without the unit.
        if (heightInfo->attModel == AttackModel::kMelee) activeAction.reset();
    } else if (curAction == kStepping) {
        stopCurAction();
        activeAction.reset();
    } else if (curAction) {
        finishCast();
    }
    // Has to come before idleOrWalk, since anIdle does not start its movement while curAction is
    // set.
    curAction.reset();
    idleOrWalk();
}

// Frees the unit after a cast. A skill played by its movement ends with it; one played in another
// way, such as by a projectile, stays in activeAction so that it can still take effect.
void BattleMember::finishCast() {
    if (activeAction && activeAction->isPlayedBy(PlayWay::kMovement)) activeAction.reset();
    curAction.reset();
}

// One round of wandering: turn, go one leg in half a second, turn, come back in another half. As
// switchCurAction repeats it while the charm lasts, a unit charmed for three seconds makes about
// three rounds.
void BattleMember::anChaos() {
    if (isBuilding) return;
    anWalk();
    const engine::Action turn = act::call([this] { turnRound(); });
    switchCurAction(act::sequence({turn, act::moveBy(0.5, kWanderLeg), turn, act::moveBy(0.5, -kWanderLeg)}));
}

void BattleMember::unChaos() {
    if (isBuilding) return;
    // A step that is stopped would leave the unit stepping for good.
    if (curAction == kStepping) return;
    stopCurAction();
    anIdle();
}

// Asking has effects of its own, because the trigger runs with each call. canPlay has to be read
// after it, so that what the trigger decides counts at once.
bool BattleMember::mayPlay() {
    BuffTrigger::triggerBeforePlay(*this);
    return canPlay;
}

void BattleMember::playIfPresent(const std::string& movement) {
    if (armature->hasMovement(movement)) armature->play(movement);
}

void BattleMember::idleOrWalk() {
    battle.curPhase == BattleConfig::SCENE_FIGHT ? anIdle() : anWalk();
}

// mayPlay stands first in the condition so that its trigger runs even when an action keeps the
// idle movement from starting.
void BattleMember::anIdle() {
    armature->setSpeed(1);
    if (mayPlay() && !curAction) armature->play("idle");
}

void BattleMember::anWalk() {
    if (!mayPlay() || isDead) return;
    armature->setSpeed(1);
    armature->play("walk");
}

// Also called by afterFlinch to start an attack again after a flinch. The attack is counted and
// its sound played whether or not the movement starts.
void BattleMember::anAttack() {
    armature->setSpeed(game().battlePlaySpeed);
    // Asked before isDead is read, so that a death in the course of the trigger still stops the
    // attack.
    const bool allowed = mayPlay();
    if (isDead) return;
    ++atkCount;
    if (!curAction || (curAction == kBasicAttack && allowed))
        armature->play(findBuff(Buff::MODEL_ZHAN_MO) ? "attack2" : "attack");
    media::playSound(heightInfo->atteffect);
}

void BattleMember::anSkill(int skillId) {
    // Without the movement, nothing would ever free the unit.
    if (!mayPlay() || isDead) return finishCast();
    const std::string movement = fmt::format("skill{}", skillId);
    if (!armature->hasMovement(movement)) {
        cclog("model %d cannot cast skill %d", curIcon, skillId);
        // With no movement there will be no end event to call finishCast, so the unit is freed
        // here by hand.
        return interruptAction();
    }
    armature->setSpeed(game().battlePlaySpeed);
    armature->play(movement);
    // The super skill is paid for with power and so earns none back.
    if (skillId != superSkill.cfgSkillId) updatePower(kPowerPerAction);
}

// A flinch does not break into an attack or a skill. A step does give way to it: the start of
// "hurt" stops the step in callFunc, and its end makes the unit choose a target again in
// afterFlinch.
void BattleMember::anBeAttacked() {
    const bool allowed = mayPlay();
    if (isDead || (curAction && !(curAction == kStepping && allowed))) return;
    armature->setSpeed(1);
    armature->play("hurt");
}

void BattleMember::anWin() {
    if (isDead) return;
    armature->setSpeed(1);
    armature->play(armature->hasMovement("win") ? "win" : "idle");
}

// Reacts to the start and the end of movements. The first branch takes in the start of any
// movement, so the branches after it deal with endings, and there LoopComplete matters only for
// "hurt". A revival ends either by its own movement or by the start of another one; std::exchange
// clears the flag in the same step, so the time line is not started twice.
void BattleMember::callFunc(MovementEvent event, const std::string& movement) {
    if (event == MovementEvent::Start) {
        if (movement == "hurt" && curAction == kStepping) stopCurAction();
        // A revival that a blow cuts short has ended too.
        if (std::exchange(isReviving, false)) mark->runAction(act::call([this] { runTimeLine(); }));
    } else if (movement == "hurt") {
        afterFlinch(event == MovementEvent::LoopComplete);
    } else if (isSkill(movement)) {
        // Frees the unit before idleOrWalk, which would otherwise find the cast still in curAction
        // and leave out the idle movement.
        finishCast();
        idleOrWalk();
    } else if (isAttack(movement)) {
        anIdle();
    } else if (movement == "revive" && std::exchange(isReviving, false)) {
        runTimeLine();
    }
}

// Picks up what the flinch broke off. With no action, the unit idles or, after a looped flinch,
// walks if the phase asks for it. An attack or skill still in curAction is played again from its
// beginning, because the flinch took the place of its movement.
void BattleMember::afterFlinch(bool looped) {
    if (!curAction) {
        looped ? idleOrWalk() : anIdle();
    } else if (curAction == kStepping) {
        if (const auto stepping = activeAction) stepping->chooseTarget();
    } else if (curAction == kBasicAttack) {
        anAttack();
    } else {
        anSkill(*curAction);
    }
}

// Sorts the model's events by the movement that is playing and by curAction, which must agree; an
// event of a movement whose action has been dropped does nothing.
void BattleMember::frameCallFunc(const std::string& event) {
    if (battle.isEnd) return;
    const std::string movement = armature->currentMovement();
    // onAttackFrame clears curAction, so a second event in the same attack fails this test: one
    // attack lands one blow and earns power once.
    if (isAttack(movement) && curAction == kBasicAttack) {
        onAttackFrame(event);
    } else if (event == kSkillHit && movement == fmt::format("skill{}", kChargeSkill)) {
        rallyFriends();
    } else if (isSkill(movement) && curAction > kBasicAttack) {
        onSkillFrame(event);
    }
}

// Whichever event arrives first earns the power and frees the unit; the event and the attack model
// together decide only what the attack itself does.
void BattleMember::onAttackFrame(const std::string& event) {
    updatePower(kPowerPerAction);
    // A copy, as the blow may set off a counter that interrupts this unit and resets activeAction
    // while the attack is still at work.
    if (const auto attack = activeAction) {
        const AttackModel model = heightInfo->attModel;
        if (event == kMeleeHit && model == AttackModel::kMelee) attack->calculateAttackDamage();
        if (event == kLaunch && model == AttackModel::kProjectile) effects::anBallisticEffect(*attack);
        if (event == kLaunch && model == AttackModel::kEffect) effects::startAttackEffect(*attack);
    }
    // The unit is free while the rest of the movement plays.
    curAction.reset();
}

// Unlike an attack, a skill may answer several events in one movement, so curAction stays set here
// and is cleared by finishCast when the movement ends.
void BattleMember::onSkillFrame(const std::string& event) {
    const auto skill = activeAction;
    // A skill without a row has no effects to play, and an event may also come after activeAction
    // has been reset.
    if (!skill || !skill->skillCfg) return;
    if (event == kSkillHit) skill->actionEffectNormal();
    if (event == kKnockUpHit) skill->actionEffectNormal(Displacement::KnockUp);
    if (event == kKnockBackHit) skill->actionEffectNormal(Displacement::KnockBack);
    if (event == kPullHit) skill->actionEffectNormal(Displacement::Pull);
    if (event == kLaunch && skill->isPlayedBy(PlayWay::kProjectile)) skill->outTouchEffectPlay();
    if (event == kLaunch && skill->isPlayedBy(PlayWay::kEffect)) skill->outActionEffectPlay();
    if (event == kDash) skill->startDisplacement();
}

// Gives living friends two buffs of equal duration, one for each kind of attack. Their strength
// follows the level of the first active skill, whatever skill was cast before.
void BattleMember::rallyFriends() {
    const auto numbers = battleUtils::calculatePassiveSkillNumerical(*this, kChargeSkill, activeSkills[0].skillLevel);
    for (BattleMember* unit : getAliveFriend()) {
        BattleBuff::create(Buff::PHY_ATT_UP, *this, *unit, {.value = numbers.buffValue1, .time = numbers.time});
        BattleBuff::create(Buff::MAG_ATT_UP, *this, *unit, {.value = numbers.buffValue2, .time = numbers.time});
    }
}

}  // namespace morvex
