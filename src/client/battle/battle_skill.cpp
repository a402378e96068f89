/*
 * Brings one action of a unit from choice of target to the start of its animation. `chooseTarget`
 * either begins the action, walks one step or gives up; the target found is kept in the object, so
 * a later call carries on towards the same aim. `skillCfg` decides throughout between skill and
 * basic attack, being null for the latter. Both paths meet in `stepTowards`, `takeEffect` and
 * `drop`. No damage is dealt here; the landing is handled by the other methods of the class.
 */
#include "client/battle/battle_skill.h"

#include "client/base/cfg.h"
#include "client/battle/battle_member.h"
#include "client/battle/buff_trigger.h"
#include "client/battle/targets.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace battleUtils;

// Sets both the length and the duration of a step, so changing it leaves the walking speed alone:
// at a `moveSpeed` of 2 a step covers 1.5 cells in 0.75 seconds.
constexpr double kStepSeconds = 0.75;
/// The strip of ground in which units make way for each other.
constexpr double kLowestLane = 240;
constexpr double kHighestLane = 432;
/// A friend within this many cells, across and along, stands in the way.
constexpr engine::Size kElbowRoom{2 * 1.9, 2 * 1};

double facingTowards(const BattleMember& unit, Vec2 point) {
    return unit.position().x <= point.x ? kFacingRight : kFacingLeft;
}

Direction directionWhen(bool crowded) {
    return crowded ? DIRECT_VERTICAL : DIRECT_HORIZONTAL;
}

}  // namespace

BattleSkill::BattleSkill(BattleMember& caster, int actionId, int skillLevel, double usePower)
    : caster(caster),
      actionId(actionId),
      skillCfg(actionId > 0 ? &cfg().skill.at(actionId) : nullptr),
      skillLevel(skillLevel),
      usePower(usePower) {}

// The object must live in a `shared_ptr` for `shared_from_this` to work, and the private
// constructor is out of reach of `std::make_shared`.
std::shared_ptr<BattleSkill> BattleSkill::create(BattleMember& caster, int skillId, int skillLevel, double usePower) {
    return std::shared_ptr<BattleSkill>(new BattleSkill(caster, skillId, skillLevel, usePower));
}

std::shared_ptr<BattleSkill> BattleSkill::createAttack(BattleMember& caster, BattleMember* specifiedTarget) {
    auto attack = create(caster, kBasicAttack, 0);
    attack->specifiedTarget = specifiedTarget;
    return attack;
}

// Worked out anew on each call, so changes to the caster's attributes since the cast count. It
// looks up the skill's row and is therefore not for basic attacks.
SkillNumbers BattleSkill::numbers() const {
    return calculatePassiveSkillNumerical(caster, actionId, skillLevel);
}

void BattleSkill::chooseTarget() {
    skillCfg ? aimSkill() : aimAttack();
}

void BattleSkill::aimAttack() {
    // The specified target goes first, but only while alive and only if no target is held yet.
    // Once held, a target is not exchanged.
    if (!referenceTtarget && specifiedTarget && !specifiedTarget->isDead) referenceTtarget = specifiedTarget;
    if (!referenceTtarget) {
        Units candidates = caster.actionTargetType == TARGET_ENEMY ? caster.getAliveEnemy(Pick::Attackable)
                                                                   : caster.getAliveFriend(Pick::Attackable);
        if (candidates.empty()) return drop();
        sortNearestFirst(candidates, caster);
        referenceTtarget = candidates.front();
    }

    const Vec2 aim = referenceTtarget->position();
    const bool crowded = isCrowded();
    // Crowding outranks reach: even with the target in range, a unit with a friend too close first
    // moves up or down.
    if (crowded || !isWithinReach(caster, aim, caster.range)) return stepTowards(aim, directionWhen(crowded));
    caster.face(facingTowards(caster, aim));
    takeEffect();
}

void BattleSkill::aimSkill() {
    const bool isOnSelf = skillCfg->target == tables::SkillTarget::kCaster;
    // Tested on every call, even with an aim already chosen, so a walk towards the aim ends when
    // nobody is left to strike.
    if (!isOnSelf && candidatesOf(caster, skillCfg->target).empty()) return drop();
    if (!effectPos) {
        auto choice = chooseTargets(*skillCfg, caster);
        if (!choice) return drop();
        target = std::move(choice->units);
        effectPos = choice->aim;
        rect = choice->area;
    }
    if (isOnSelf) return takeEffect();

    const bool crowded = isCrowded();
    if (crowded || !isWithinReach(caster, *effectPos, skillCfg->magRange))
        return stepTowards(*effectPos, directionWhen(crowded));
    takeEffect();
}

bool BattleSkill::isCrowded() const {
    const Units near = unitsInside(caster.getAliveFriend(skillCfg ? Pick::Anyone : Pick::Attackable),
                                   areaAround(caster.position(), kElbowRoom.width, kElbowRoom.height));
    // The caster may be in its own list of friends and must not count as crowding itself.
    return std::ranges::any_of(near, [this](const BattleMember* unit) { return unit != &caster; });
}

void BattleSkill::stepTowards(Vec2 aim, Direction direction) {
    if (caster.isBuilding) return drop();
    // Runs before `canMove` is read, so that whatever it changes there already holds for this
    // step.
    BuffTrigger::triggerBeforeMove(caster);
    if (!caster.canMove) {
        caster.txtList.push_back(StatusText::Rooted);
        // A unit that was walking gives the action up; one that was not keeps it and may try
        // again.
        if (caster.curAction == kStepping) drop();
        return;
    }

    const double stride = gridsToPixels(caster.attr.moveSpeed * kStepSeconds);
    Vec2 next = caster.position();
    if (direction == DIRECT_HORIZONTAL) {
        caster.face(facingTowards(caster, aim));
        next += caster.ahead({stride, 0});
    } else {
        // Moves a full stride towards the aim's height, stopped by the edge of the strip: from 400
        // with a stride of 60, upwards, it reaches 432. At equal height it goes down.
        next.y = next.y < aim.y ? std::min(next.y + stride, kHighestLane) : std::max(next.y - stride, kLowestLane);
        caster.setZOrder(BattleMember::orderAt(std::clamp(next.y, kLowestLane, kHighestLane)));
    }
    caster.curAction = kStepping;
    caster.anWalk();
    caster.switchCurAction(engine::act::moveTo(kStepSeconds, next));
}

void BattleSkill::takeEffect() {
    // A move that is still under way goes on.
    caster.action = {};
    skillCfg ? BuffTrigger::triggerBeforeMagic(caster) : BuffTrigger::triggerBeforeAttack(caster);
    // The trigger above comes first because these flags are read only now. A forbidden action is
    // forgotten without stopping a move under way, which is why this does not use `drop`.
    if (!(skillCfg ? caster.canMagic : caster.canAttck)) {
        caster.curAction.reset();
        caster.anIdle();
        return destory();
    }
    caster.curAction = actionId;
    skillCfg ? caster.anSkill(actionId) : caster.anAttack();
}

void BattleSkill::drop() {
    if (caster.curAction == kStepping) {
        caster.stopCurAction();
        caster.curAction.reset();
        caster.anIdle();
    }
    destory();
}

// The caster may have taken up another action by now, which a late call from this one must not
// clear. The reset can release the last reference, so callers touch no members afterwards.
void BattleSkill::destory() {
    if (caster.activeAction.get() == this) caster.activeAction.reset();
}

}  // namespace morvex
