/*
 * Runs a prize wheel whose result the server decides. The first init reply fills the slots, and
 * later ones refresh just the award and the ranking. `spin` sends the request, `onPlay` books the
 * prize and hands the winning slot to `runWheel`, and `tick` then moves the ring one slot at a
 * time, each tick scheduling the next, until `stopWheel` tells the prize and asks for fresh data.
 * `wheel_` holds the state of the run and `searchHandler` the pending tick.
 */
#include "client/logic/activity/turntable_panel.h"

#include <cmath>

#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/activity/turntable_prizes.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kFrameScale = 0.8;
constexpr double kIconScale = 0.6;
constexpr double kRankLineSpacing = 45;
constexpr double kStarSpacing = 18;
constexpr double kDelayGrowth = 0.005;
constexpr double kFirstDelay = 0.01;
constexpr int kFocusOrder = 5;

Node& slotOf(Widget& root, int slot) {
    return root.find<Widget>(fmt::format("Image_slot_{}", slot));
}

// Stars take the place of the label: a prize that has any returns before the text is added.
void drawSlot(Node& slot, const SlotPrize& prize) {
    const Vec2 middle = slot.contentSize().center();
    auto& frame =
        utils::addAt(slot, utils::getImage(fmt::format("UI/point_{}.png", std::clamp(prize.quality, 1, 5))), middle);
    frame.setScale(kFrameScale);
    auto icon = prize.picture.empty() ? box::getIcon(prize.itemId, true) : utils::getImage(prize.picture);
    icon->setScale(kIconScale);
    utils::addAt(slot, std::move(icon), middle);
    const Vec2 bottom{middle.x, middle.y - 46};
    if (prize.stars > 0) {
        // Centres the stars on the slot: three stand at -18, 0 and +18 from the middle.
        const double first = bottom.x - kStarSpacing * (prize.stars - 1) / 2.0;
        for (int i = 0; i < prize.stars; ++i)
            utils::addAt(slot, utils::getImage("UI/star.png"), {first + kStarSpacing * i, bottom.y});
        return;
    }
    utils::addAt(slot,
                 utils::getTextWidget({.content = prize.label,
                                       .fontSize = 20,
                                       .fontColor = color::getQualityColor(prize.quality),
                                       .outLineColor = kBlack,
                                       .outLineSize = 2}),
                 bottom);
}

}  // namespace

// `btnTurn` is looked up in `root_`, so `root_` must stay declared before it: members are
// initialised in the order of their declaration.
TurntablePanel::TurntablePanel()
    : Screen("TurntablePanel"),
      root_(addPanel("GUI/turntable.ExportJson")),
      btnTurn(root_.find<Widget>("Button_turn")) {
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    utils::onClick(btnTurn, [this] { spin(); });
    utils::onClick(root_.find<Widget>("Button_shop"), [] { screens::openShopPanel(screens::ShopType::Turntable); });
    root_.find<Label>("Label_award").setText("");
    dispatcher().on(this, &TurntablePanel::onInit);
    dispatcher().on(this, &TurntablePanel::onPlay);
    sendAndWait(protocol::TurntableInitRequest());
}

void TurntablePanel::close() {
    // The pending tick holds `this` and must not fire once the panel is gone. The prize is not
    // lost by this, as `onPlay` has already taken it.
    searchHandler.cancel();
    Screen::close();
    game().viewName = "HUDLayer";
}

void TurntablePanel::onInit(const Reply<protocol::TurntableInitResponse>& reply) {
    if (!reply) return ShowError(reply.errorCode());
    root_.find<Label>("Label_award").setText(std::to_string(reply->award()));
    drawRanking(*reply);
    // This reply also comes after each finished run and after `reloadTurntablePanel`. `drawSlot`
    // adds without removing, so drawing again would pile a second set of icons on the first.
    if (!isInit) {
        drawSlots(*reply);
        isInit = true;
    }
}

void TurntablePanel::drawRanking(const protocol::TurntableInitResponse& reply) {
    auto& list = root_.find<ScrollView>("ScrollView_rank");
    list.inner().removeAllChildren();
    const double width = list.contentSize().width;
    list.setInnerSize({width, kRankLineSpacing * reply.turntabledata_size() + 10});
    double y = list.innerSize().height - kRankLineSpacing / 2;
    // The reply carries no rank that is used here; the order of its rows is the ranking.
    int rank = 1;
    for (const protocol::TurntableRankData& row : reply.turntabledata()) {
        utils::addAt(list, utils::getOutlinedText(std::to_string(rank++), 22, color::get("gold").value_or(kWhite)),
                     {36, y});
        utils::addAt(list, utils::getOutlinedText(row.name(), 22), {80, y}, anchor::kLeft);
        utils::addAt(list, utils::getOutlinedText(std::to_string(row.integral()), 22), {width - 20, y}, anchor::kRight);
        y -= kRankLineSpacing;
    }
    list.scrollToPercentVertical(0);
}

void TurntablePanel::drawSlots(const protocol::TurntableInitResponse& reply) {
    // Slots count from 1 and the entries of the reply from 0. Surplus entries are ignored, and
    // slots without an entry stay empty.
    for (int slot = 1; slot <= kSlots && slot <= reply.adware_size(); ++slot) {
        const std::string& text = reply.adware(slot - 1);
        if (const auto prize = slotPrizeOf(text)) {
            drawSlot(slotOf(root_, slot), *prize);
        } else {
            cclog("turntable slot %d has no prize: %s", slot, text);
        }
    }
}

void TurntablePanel::spin() {
    // Keeps a second tap from sending another request before the reply. `onPlay` enables the
    // button first thing, so an error leaves it usable, while a success locks it again through
    // `runWheel`.
    btnTurn.setEnabled(false);
    game().send(protocol::TurntablePlayRequest());
}

void TurntablePanel::onPlay(const Reply<protocol::TurntablePlayResponse>& reply) {
    btnTurn.setEnabled(true);
    if (!reply) return ShowError(reply.errorCode());
    // The prize is the lord's once the server has said so, whether or not the wheel is watched to its end.
    std::shared_ptr<const Role> before = game().role;
    game().takeRole(reply->roledata());
    // The index is forced into 1 to `kSlots`, since the wheel stops by counting to it and looks
    // slots up by number.
    runWheel({.index = std::clamp(tables::clampedInt(reply->index()), 1, kSlots),
              .cfgId = tables::clampedInt(reply->cfgid()),
              .count = reply->count(),
              .before = std::move(before)});
}

void TurntablePanel::runWheel(Wheel wheel) {
    // The ring is made on the first run and reused. It takes the slots' positions as they are, so
    // slots and ring must share the coordinates of `Image_wheel`.
    if (!focus) {
        auto ring = utils::getImage("UI/select_round.png");
        ring->setScale(kFrameScale);
        Node& wheelImage = root_.find<Widget>("Image_wheel");
        focus = utils::addAt(wheelImage, std::move(ring), slotOf(root_, 1).position());
        focus->setZOrder(kFocusOrder);
    }
    setButtonsEnabled(false);
    wheel_ = std::move(wheel);
    // Counting starts at slot 1 wherever the ring was left, so on a later run it jumps straight to
    // slot 2 with the first tick.
    wheel_.position = 1;
    wheel_.laps = 0;
    wheel_.delay = kFirstDelay;
    // Counted down from the tick that reaches slot 1 for the second time, that tick included. For
    // index 3 this is `kSlots` + 3: one whole round, then slots 1, 2 and 3, where it hits 0 and
    // the ring stops.
    wheel_.countdown = wheel_.index + kSlots;
    searchHandler = scheduleOnce(wheel_.delay, [this] { tick(); });
}

void TurntablePanel::tick() {
    wheel_.position = wheel_.position % kSlots + 1;
    if (wheel_.position == 1) ++wheel_.laps;
    focus->setPosition(slotOf(root_, wheel_.position).position());
    if (wheel_.laps >= 2) --wheel_.countdown;
    if (wheel_.countdown <= 0) return stopWheel();
    // Slows the ring more with each lap: the delay stays at 0.01 in the first round, then grows by
    // 0.005 a step after one lap and by 0.01 after two.
    wheel_.delay += kDelayGrowth * wheel_.laps;
    // Stored anew each time, so that `close` cancels the tick that is really pending.
    searchHandler = scheduleOnce(wheel_.delay, [this] { tick(); });
}

void TurntablePanel::stopWheel() {
    if (const std::string notice = prizeNotice(*wheel_.before, wheel_.cfgId, wheel_.count); !notice.empty())
        tips(notice);
    setButtonsEnabled(true);
    // The reply brings the award and ranking as they stand after this spin.
    game().send(protocol::TurntableInitRequest());
    playEffect("music/effect/get.ogg");
}

// `Button_close` is left out on purpose of these locks: the player can leave while the wheel
// turns, and `close` then stops the ticking.
void TurntablePanel::setButtonsEnabled(bool enabled) {
    for (Widget* button : {&btnTurn, &root_.find<Widget>("Button_shop")}) {
        button->setEnabled(enabled);
        button->setBright(enabled);
    }
}

void screens::openTurntablePanel() {
    show<TurntablePanel>();
}

// Draws nothing itself; the panel is refreshed when the reply reaches its `onInit`.
void screens::reloadTurntablePanel() {
    game().send(protocol::TurntableInitRequest());
}

}  // namespace morvex
