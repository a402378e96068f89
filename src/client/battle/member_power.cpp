// A unit's power, and the super skill that it pays for.
#include "client/battle/battle.h"
#include "client/battle/battle_buff.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"
#include "client/battle/buff_trigger.h"
#include "client/game.h"

namespace morvex {
namespace {

/// No super skill is ready this early in a fight.
constexpr double kOpeningSeconds = 2;
/// The caster stands out, larger and on a dark field, for this long.
constexpr double kSpotlightSeconds = 0.8;
constexpr double kSpotlightScale = 0.7;

}  // namespace

// Keeps power between 0 and kPowerFull. Falling below kPowerReady withdraws the super skill at
// once, but reaching it grants nothing here: checkSuperSkill decides that, as other conditions
// count too.
void BattleMember::updatePower(double delta) {
    attr.curMp = std::clamp(attr.curMp + delta, 0.0, kPowerFull);
    if (attr.curMp < kPowerReady) {
        canSuperSkill = false;
        showSkillReady(false);
    }
    showPower();
}

// Returns what was really taken, so the caller cannot gain more than the victim had: asking for 30
// from a unit with 12 yields 12.
double BattleMember::stealPower(double amount) {
    const double taken = std::min(amount, attr.curMp);
    updatePower(-taken);
    return taken;
}

void BattleMember::onBuffPowerUp(double value, bool showNumber) {
    if (value > 0 && (battle.isEnd || showNumber)) BattleAction::onPowerGain(*this, value);
    updatePower(value);
}

void BattleMember::checkSuperSkill() {
    // Cleared first, so that each early return below leaves the skill barred.
    canSuperSkill = false;
    if (superSkill.skillLevel == 0 || battle.isEnd || isDead) return;
    // runningTime counts down from kFightSeconds, so the difference is the time already fought.
    if (kFightSeconds - battle.runningTime < kOpeningSeconds || findBuff(Buff::DOMINANT)) return;
    // Each trigger has to run before its flag is read, as it may withdraw the permission.
    BuffTrigger::triggerBeforeAction(*this);
    if (!canAction) return;
    BuffTrigger::triggerBeforeMagic(*this);
    canSuperSkill =
        canMagic && attr.curMp >= kPowerReady && battleUtils::calculateCanMagic(*this, superSkill.cfgSkillId);
}

void BattleMember::onSkill() {
    game().finishGuideStep(GuideFinish::SuperSkillUsed);
    if (battle.isEnd || !canSuperSkill) return;
    const double cost = payForSuperSkill();
    stopCurAction();
    // Must come before the cast, or it would throw away the new activeAction. The price has been
    // paid by then and is handed on to the skill.
    interruptAction();
    castSuperSkill(cost);
}

// Takes the highest stage reached and leaves the rest: a unit between kPowerStrong and kPowerFull
// pays kPowerStrong and keeps what lies above it.
double BattleMember::payForSuperSkill() {
    const double power = attr.curMp;
    const double cost = power >= kPowerFull ? kPowerFull : power >= kPowerStrong ? kPowerStrong : kPowerReady;
    updatePower(-cost);
    return cost;
}

// The field is darkened for units with operation set, and the skill learns its cost when it is
// created. The timer sets scale and light back whether or not the cast is still going on.
void BattleMember::castSuperSkill(double cost) {
    if (operation) battle.setDimmed(true);
    if (!isBuilding) setScale(kSpotlightScale);
    const auto skill = BattleSkill::create(*this, superSkill.cfgSkillId, superSkill.skillLevel, cost);
    activeAction = skill;
    skill->chooseTarget();
    scheduleOnce(kSpotlightSeconds, [this] {
        if (!isBuilding) setScale(BattleConfig::MODEL_SCALE_COEF);
        battle.setDimmed(false);
    });
}

}  // namespace morvex
