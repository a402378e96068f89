// When a unit acts, and what it chooses to do.
#include "client/battle/battle.h"
#include "client/battle/battle_buff.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"
#include "client/battle/buff_trigger.h"
#include "client/text/strings.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

namespace act = engine::act;

// The mark covers this length once per round, and atkSpeed is the time it takes: with 2, the mark
// moves 250 a second and the unit gets a turn every two seconds. A larger atkSpeed thus means a
// slower unit.
constexpr double kTimeLineLength = 500;

}  // namespace

// Plays one round and books the next by an action on the mark. The chain ends by itself on death
// or at the end of the battle, so a revived unit has to be started again from callFunc.
void BattleMember::runTimeLine() {
    if (isDead || battle.isEnd) return;
    // The order matters: permissions are first restored, then the triggers may take them away, and
    // doAction reads what is left.
    clearRound();
    checkActionState();
    doAction();
    mark->setPositionX(0);
    mark->runAction(
        act::sequence({act::moveTo(attr.atkSpeed, {kTimeLineLength, 0}), act::call([this] { runTimeLine(); })}));
}

void BattleMember::clearRound() {
    canAction = canAttck = canMove = canMagic = canAddBeBuf = canAddDeBuf = canPlay = canBeAttack = true;
    canSpurting = false;
    actionTargetType = BattleConfig::TARGET_ENEMY;
}

void BattleMember::checkActionState() {
    BuffTrigger::triggerBeforeAction(*this);
}

// A turn that finds the unit busy or barred is lost, but takes nothing from the queue.
void BattleMember::doAction() {
    if (curAction || !canAction) return;
    const std::shared_ptr<BattleSkill> next = calculateActiveAction();
    if (!next) return;
    activeAction = next;
    next->chooseTarget();
}

// Returns the next action, or null if there is none. Taunt is looked at before silence; both yield
// a basic attack and leave the queue as it is.
std::shared_ptr<BattleSkill> BattleMember::calculateActiveAction() {
    if (casterOrder.empty()) return nullptr;
    if (actionQueue.empty()) refillActionQueue();

    // A taunt or a silence leaves the cycle where it is.
    if (BattleBuff* taunt = findBuff(Buff::SARCASM)) {
        BattleMember& taunter = taunt->caster;
        if (!taunter.isDead) {
            taunt->addCount();
            return BattleSkill::createAttack(*this, &taunter);
        }
        // The taunter is dead, so the buff goes and the unit carries on with its cycle below.
        loseBuff(*taunt);
    } else if (findBuff(Buff::SILENCE)) {
        return BattleSkill::createAttack(*this);
    }

    // Still empty after a refill if casterOrder names only skills of level 0.
    if (actionQueue.empty()) return nullptr;
    auto next = std::move(actionQueue.front());
    actionQueue.pop_front();
    return next;
}

// Reads one cycle from casterOrder: "0" is a basic attack, and "1" to "3" stand for activeSkills 0
// to 2. So "0,0,1" gives two attacks and then the first skill, which is left out if its level is
// 0.
void BattleMember::refillActionQueue() {
    for (const std::string& token : split(casterOrder, ",")) {
        if (token == "0") actionQueue.push_back(BattleSkill::createAttack(*this));
        if (token != "1" && token != "2" && token != "3") continue;
        const SkillEntry& skill = activeSkills.at(token[0] - '1');
        if (skill.skillLevel > 0) actionQueue.push_back(BattleSkill::create(*this, skill.cfgSkillId, skill.skillLevel));
    }
}

void BattleMember::checkRound() {
    if (const auto left = battleUtils::wholeSeconds(battle.runningTime))
        onWholeSecond(static_cast<int>(kFightSeconds) - *left);
    checkSuperSkill();
}

// Runs once per whole second. With a burst time of 5, the state is set at 5, 10 and 15 seconds,
// but not at 0, where the remainder would be zero too.
void BattleMember::onWholeSecond(int elapsed) {
    ++existTime;
    if (existMaxTime > 0 && existTime >= existMaxTime) onDead(*this);
    if (attr.battleMP > 0) updatePower(attr.battleMP);
    const auto burst = passive(Passive::kBurst);
    if (burst && elapsed > 0 && burst->time > 0 && std::fmod(elapsed, burst->time) == 0) atkState = AttackState::Burst;
}

}  // namespace morvex
