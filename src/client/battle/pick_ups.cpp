#include "client/battle/pick_ups.h"

#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

namespace act = engine::act;

/// By the type of the unit that earned the orb.
constexpr std::array kOrbPictures = {"icon/element/power.png", "icon/element/agile.png", "icon/element/magic.png"};
constexpr double kGround = 200;
constexpr double kLeftmostLanding = 20;
constexpr double kFlightSeconds = 0.3;

engine::Action arc(Vec2 from, Vec2 to) {
    const Vec2 above = from + Vec2{0, 300};
    return act::bezierTo(kFlightSeconds, above, above, to);
}

}  // namespace

PickUp::PickUp(BattleMember& caster, const std::string& picture, Table& table)
    : ImageView(picture), caster(caster), table_(table), place_(table.size()) {
    table.emplace_back(this);
    setTouchEnabled(true);
    setTouchCallback([this](engine::TouchPhase phase, const engine::Touch&) {
        if (phase == engine::TouchPhase::Began) pick();
    });
}

void PickUp::toss(std::unique_ptr<PickUp> pickUp, const BattleMember& from) {
    const Vec2 start = from.position() + Vec2{0, from.heightInfo->height * from.scale().y - 50};
    const double landing = std::lerp(kLeftmostLanding, std::max(kLeftmostLanding, start.x), battleUtils::uniform());
    PickUp& added = from.battle.addChild(std::move(pickUp), kAboveField);
    added.setPosition(start);
    const auto land = [&added] {
        if (added.isTouchEnabled()) added.onLanded();
    };
    added.runAction(
        act::sequence({arc(start, {landing, kGround}), act::jumpBy(0.3, {-20, 0}, 20, 2), act::call(land)}));
}

void PickUp::collect(double flyAfter) {
    if (!isTouchEnabled()) return;
    setTouchEnabled(false);
    table_.at(place_).reset();
    grant();
    scheduleOnce(flyAfter, [this] { flyOff(); });
}

void PickUp::flyOff() {
    stopAllActions();
    runAction(act::sequence({arc(position(), destination()), act::fadeOut(0.3), act::removeSelf()}));
}

void PowerBall::drop(const BattleMember& from, BattleMember& caster, double value) {
    toss(std::make_unique<PowerBall>(caster, value), from);
}

PowerBall::PowerBall(BattleMember& caster, double value)
    : PickUp(caster, kOrbPictures.at(std::clamp(caster.type, 1, 3) - 1), caster.battle.powerTable), value(value) {}

void PowerBall::onLanded() {
    anchors().Btn_Power_Ball = this;
    game().triggerGuide(GuideTrigger::PowerBallLanded);
}

void PowerBall::grant() {
    caster.updatePower(value);
}

Vec2 PowerBall::destination() const {
    return caster.head ? caster.head->worldBounds().center() : caster.position();
}

void RewardItem::drop(const BattleMember& from, BattleMember& caster, Reward config) {
    toss(std::make_unique<RewardItem>(caster, config), from);
    ++caster.battle.treasureNum;
    caster.battle.updateTreasureInfo();
}

RewardItem::RewardItem(BattleMember& caster, Reward config)
    : PickUp(caster, "icon/element/baoxiang.png", caster.battle.rewardTable), config(config) {}

void RewardItem::grant() {
    caster.battle.reward.push_back(config);
}

}  // namespace morvex
