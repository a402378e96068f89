/*
 * Carries a buff from its creation to its end. create asks the target, starts the timers, enters
 * the buff in the target's buffList, applies its rule and then shows its icon. Running out of time
 * or of uses leads to the target's loseBuff, and loseEffect takes back what takeEffect gave. The
 * rule found by id decides the attribute change, the hooks and the kind of icon.
 */
#include "client/battle/battle_buff.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/battle/battle.h"
#include "client/battle/battle_media.h"
#include "client/battle/battle_member.h"
#include "client/battle/buff_rules.h"
#include "client/battle/buff_trigger.h"
#include "engine/director.h"
#include "engine/scene/action.h"
#include "engine/scene/sprite.h"

namespace morvex {
namespace {

constexpr double kTransformSeconds = 0.01;
/// A block of ice reaches below the feet.
constexpr Vec2 kIcePosition{0, -40};

}  // namespace

BattleBuff::BattleBuff(int id, BattleMember& caster, BattleMember& target, const BuffTerms& terms)
    : id(id),
      type(Buff::kindOf(id)),
      caster(caster),
      target(target),
      value(terms.value),
      config(terms.config),
      leftTime(terms.time),
      triggerCount(terms.count),
      rule(buffRule(id)) {}

void BattleBuff::create(int id, BattleMember& caster, BattleMember& target, const BuffTerms& terms) {
    // A shared pointer must own the buff before every() is called, since that uses
    // shared_from_this; the constructor could not start the timers itself.
    const std::shared_ptr<BattleBuff> buff(new BattleBuff(id, caster, target, terms));
    if (!target.addBuff(*buff)) return;
    if (terms.period > 0) buff->periodTimer_ = buff->every(terms.period, BuffTrigger::triggerTimeSchedule);
    if (terms.time > 0) buff->durationTimer_ = buff->every(kBattleTick, [](BattleBuff& aged) { aged.age(); });
    cclog("%s%d添加buff%d 类型 %d 时间%g", target.name, target.index, id, static_cast<int>(buff->type), terms.time);
    target.buffList[buff->type][id] = buff;
    // Timers and list entry come first because the buff may end in this very call, and loseEffect
    // must find the timers to cancel them.
    buff->takeEffect();
    // A buff that has already ended has been through unBuff, so an icon added now would stay on
    // the unit.
    if (!buff->ended_) buff->anBuff();
}

engine::Timer BattleBuff::every(double seconds, void (*tick)(BattleBuff&)) {
    // The callback shares ownership of the buff, so a pending timer keeps it alive until
    // loseEffect cancels it.
    return engine::director().scheduler().every(target, seconds, [self = shared_from_this(), tick] {
        if (!self->target.battle._pause) tick(*self);
    });
}

/// The test comes before the growth, and ten tenths add up to just under 1: a buff of 1 s ends on its twelfth tick.
void BattleBuff::age() {
    if (time >= leftTime) return target.loseBuff(*this);
    time += kBattleTick;
}

void BattleBuff::addCount() {
    // The second test keeps a buff without a limit: with a triggerCount of 0 the first use would
    // already satisfy 1 >= 0. With 3, the third use ends it.
    if (++count >= triggerCount && triggerCount > 0) target.loseBuff(*this);
}

void BattleBuff::takeEffect() {
    // Comes before the interruption: should that end the buff, loseEffect undoes a change that has
    // really been made.
    rule.change.apply(target.attr, value);
    if (rule.interrupts) target.interruptAction();
    // The interruption passes a gate, which may have used the buff up.
    if (rule.onStart && !ended_) rule.onStart(*this);
}

void BattleBuff::loseEffect() {
    // Set first, so that takeEffect and create, which may still be running further up the stack,
    // stop short of onStart and the icon.
    ended_ = true;
    periodTimer_.cancel();
    durationTimer_.cancel();
    rule.change.undo(target.attr, value);
    if (rule.onEnd) rule.onEnd(*this);
    unBuff();
}

void BattleBuff::anBuff() {
    const tables::BuffRow* row = cfg().buff.find(id);
    if (!row || rule.icon == BuffIcon::None) return;
    if (rule.icon == BuffIcon::InPlaceOfModel) return showTransformed();

    std::unique_ptr<engine::Node> icon;
    if (rule.icon == BuffIcon::Picture) {
        icon = std::make_unique<engine::Sprite>(fmt::format("gaf/buff/{}.png", id));
        icon->setAnchor(engine::anchor::kBottom);
    } else {
        icon = media::loop(std::to_string(id), GAF_TYPE_BUFF);
    }
    if (!icon) return;
    if (rule.icon == BuffIcon::FacingAnimation) icon->setScaleX(target.facing());
    // A location above 0 puts the icon at the unit's height, any other at its feet.
    const Vec2 position{0, row->location > 0 ? target.heightInfo->height : 0};
    icon->setPosition(id == Buff::FROZEN ? kIcePosition : position);
    // The id serves as the tag by which unBuff finds the icon again.
    target.armature->addChild(std::move(icon), kAboveModel, id);
}

void BattleBuff::showTransformed() {
    auto creature = media::loop(std::to_string(id), GAF_TYPE_BUFF);
    if (!creature) return;
    target.stopAllActions();
    target.curAction.reset();
    // Has to precede the fade-out, which it would otherwise stop as well.
    target.armature->stopAllActions();
    target.armature->runAction(engine::act::fadeOut(kTransformSeconds));
    // The creature hangs on the unit, not on the faded model, and 1 / 0.5 = 2 cancels the unit's
    // usual scale.
    target.addChild(std::move(creature), kAboveModel, id).setScale(1 / BattleConfig::MODEL_SCALE_COEF);
}

void BattleBuff::unBuff() {
    target.armature->removeChildByTag(id);
    if (rule.icon != BuffIcon::InPlaceOfModel) return;
    target.armature->runAction(engine::act::fadeIn(kTransformSeconds));
    target.removeChildByTag(id);
}

}  // namespace morvex
