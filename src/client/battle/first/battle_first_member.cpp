/*
 * Runs one unit of the battle on top of `BattleMember` and reports its doings to the script.
 * `create` makes it ready and gives a head only to the attackers that the player commands; a tap
 * on that head ends in `onSkill`. A finished skill movement comes back through `callFunc` and a
 * death through `onDead`, and both may drive the script on.
 */
#include "client/battle/first/battle_first_member.h"

#include "client/base/globals.h"
#include "client/battle/first/battle_guide.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"

namespace morvex {

using namespace BattleConfig;

BattleFirstMember::BattleFirstMember(BattleGuide& battle) : BattleMember(battle), script_(battle) {}

void BattleFirstMember::create(const MemberRecord& record) {
    initWithData(record);
    createModel();
    anIdle();
    // A siege machine has type 0, so it gets no head and `offerOrCast` lets it cast by itself.
    operation = side == SIDE_ATTACK && type > 0;
    if (operation) createHead();
}

void BattleFirstMember::createHead() {
    buildHead({battle.headBg->contentSize().width / 6 * location, 65});
    // The qualified call is needed, since this class overrides `openHeadClick` with an empty body.
    BattleMember::openHeadClick(false);
    auto& portrait = dynamic_cast<engine::Widget&>(*head->childByTag(box::kHeadTag));
    portrait.setTouchEnabled(true);
    portrait.setTouchCallback([this](engine::TouchPhase phase, const engine::Touch&) {
        if (phase == engine::TouchPhase::Ended) onSkill();
    });
    if (icon == Model::kGuanYu) anchors().First_Battle_General_Head1 = head;
    if (icon == Model::kZhangFei) anchors().First_Battle_General_Head2 = head;
    if (icon == Model::kLiuBei) anchors().First_Battle_General_Head3 = head;
}

void BattleFirstMember::callFunc(MovementEvent event, const std::string& movement) {
    if (event != MovementEvent::Complete || !movement.starts_with("skill")) {
        return BattleMember::callFunc(event, movement);
    }
    finishCast();
    if (battle.curPhase == SCENE_FIGHT || battle.curPhase == SCENE_TALK) anIdle();
    // While the story is told, a skill is only ever the show that the plot waits for.
    if (battle.curPhase == SCENE_TALK) script_.playPlot();
}

void BattleFirstMember::onSkill() {
    // The guide's step is finished before the checks below, so a tap counts even when the skill
    // cannot be cast.
    if (globals().globalInUserGuide && side == SIDE_ATTACK) game().finishGuideStep(GuideFinish::SuperSkillUsed);
    if (battle.isEnd || !canSuperSkill) return;
    const double cost = payForSuperSkill();
    interruptAction();
    castSuperSkill(cost);
}

void BattleFirstMember::onDead(BattleMember& killer) {
    if (!fall()) return;
    if (!isSummonMember) battle.addDeadMember(side, *this);
    fadeAway();
    triggerDeathPassives(killer);
    // Goes last: in the first fight this may run `endBattle` at once, which clears the field.
    script_.onDeath();
}

void BattleFirstMember::anIdle() {
    if (!curAction) playIfPresent("idle");
}

void BattleFirstMember::anWalk() {
    if (!isDead) playIfPresent("walk");
}

}  // namespace morvex
