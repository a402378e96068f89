// The head of a player's unit on the bottom panel, with its health and power.
#include "client/base/cfg.h"
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/strip.h"
#include "client/icons/box.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"
#include "engine/scene/progress_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"

namespace morvex {
namespace {

namespace act = engine::act;

/// Above the face and the stars.
constexpr int kOverlayOrder = 20;
constexpr int kSocketOrder = 21;
/// By the unit's type.
constexpr std::array kPowerPictures = {"icon/element/power_small.png", "icon/element/agile_small.png",
                                       "icon/element/magic_small.png"};
/// The power at which each of the three gauges starts to fill, and the last is full.
constexpr std::array kGaugeBounds = {0.0, kPowerReady, kPowerStrong, kPowerFull};

/// A siege machine has no general's row, and shows its model's own portrait.
std::unique_ptr<engine::ImageView> headIcon(int model, int star) {
    if (const tables::GeneralRow* row = cfg().general.find(model))
        return box::getGeneralIcon(row->icon, star, {.withStars = true});
    auto frame = std::make_unique<engine::ImageView>(box::getGeneralBox(star));
    frame->addChild(std::make_unique<engine::ImageView>(box::headImage(model)), 1, box::kHeadTag)
        .setPosition(frame->contentSize().center());
    return frame;
}

// The face and the stars are widgets of their own on top of the frame, so each needs the handler
// and the touch switch too. A part that is missing, such as the stars of a siege machine, gives a
// null cast and is left out.
std::vector<engine::Widget*> tappablePartsOf(engine::Widget& head) {
    std::vector<engine::Widget*> parts{&head};
    for (const int tag : {box::kHeadTag, box::kStarsTag}) {
        if (auto* part = dynamic_cast<engine::Widget*>(head.childByTag(tag))) parts.push_back(part);
    }
    return parts;
}

}  // namespace

void BattleMember::createHead() {
    // Location 1 stands furthest right. With five units, locations 1 and 5 give places 5 and 1,
    // which on a panel 600 wide are 500 and 100.
    const int placeFromLeft = static_cast<int>(battle.attackUnit.size()) - location + 1;
    buildHead({battle.headBg->contentSize().width / 6 * placeFromLeft, 50});
    for (engine::Widget* part : tappablePartsOf(*head)) utils::onClick(*part, [this] { onSkill(); });
    // Taps stay off until showSkillReady opens them.
    openHeadClick(false);
}

// Needs headBg to exist, which takes over the head; the unit keeps plain pointers to it and its
// parts. A star missing from the record comes from the general's row, or counts as 1 if there is
// no row either.
void BattleMember::buildHead(Vec2 position) {
    if (const tables::GeneralRow* row = cfg().general.find(icon); row && !star) star = row->star;
    head = &battle.headBg->addChild(headIcon(icon, star.value_or(1)));
    head->setName(fmt::format("Head_{}", location));
    head->place(position, engine::anchor::kBottom);
    const auto [width, height] = head->contentSize();

    headHp = &head->addChild(std::make_unique<Strip>(), kOverlayOrder);
    headHp->hpStripWithData(attr.curHp, attr.hp);
    headHp->place({width / 2, height}, engine::anchor::kBottom);

    // The outer two are moved 10 outwards from the quarter points: a head 120 wide gets 20, 60 and
    // 100.
    const std::array places = {width / 4 - 10, width / 2, width * 3 / 4 + 10};
    for (size_t i = 0; i < places.size(); ++i) {
        const Vec2 place{places[i], -20};
        // Types count from 1 and the pictures from 0. The clamp keeps at() from throwing for an
        // unknown type: 0 takes the first picture, 7 the last.
        const char* picture = kPowerPictures.at(std::clamp(type, 1, 3) - 1);
        // All sockets lie below all balls, so that each picture is drawn in one go.
        head->addChild(std::make_unique<engine::Sprite>("icon/element/empty_power.png"), kSocketOrder)
            .setPosition(place);
        powerBalls[i] = &head->addChild(std::make_unique<engine::ProgressSprite>(picture, engine::FillFrom::Bottom),
                                        kSocketOrder + 1);
        powerBalls[i]->setPosition(place);
    }
    // Shows the power the unit brings along, without waiting for its first change.
    showPower();
}

// Units without a head pass through here too, since updatePower calls this for both sides.
void BattleMember::showPower() {
    if (!head) return;
    // Each gauge covers the stretch between two neighbouring bounds. With power halfway from
    // kPowerReady to kPowerStrong, the first gauge is past full, the second gets 50 percent and
    // the third has not begun.
    for (size_t i = 0; i < powerBalls.size(); ++i)
        powerBalls[i]->setPercent((attr.curMp - kGaugeBounds[i]) / (kGaugeBounds[i + 1] - kGaugeBounds[i]) * 100);
}

void BattleMember::openHeadClick(bool open) {
    if (!head) return;
    for (engine::Widget* part : tappablePartsOf(*head)) part->setTouchEnabled(open);
}

// May be called again with the same value, as updatePower does at low power. A tip that is already
// there is kept, so its blinking does not start over.
void BattleMember::showSkillReady(bool ready) {
    if (!head) return;
    openHeadClick(ready);
    if (!ready && skillTip) skillTip->removeFromParent();
    if (!ready || skillTip) return;
    skillTip = head->addChild(std::make_unique<engine::Sprite>("UI/battle_head_blink_kuang.png"), kOverlayOrder);
    skillTip->setPosition(head->contentSize().center());
    // One blink takes 0.4 seconds and repeats until the tip is removed.
    skillTip->runAction(act::repeatForever(act::sequence({act::scaleTo(0.2, 1.05), act::scaleTo(0.2, 1)})));
}

}  // namespace morvex
