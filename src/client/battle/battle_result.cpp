/*
 * Builds the card that ends a fight, lays it over the running scene and takes both away again on a
 * tap. `show` is the only way in: it constructs the card, wires the tap and keeps it deaf for a
 * while. The tap leads through `dismiss` to `close`, and the music comes back in `onClosed`. The
 * fixed tag on the card is what lets `isShown` find it without a stored pointer.
 */
#include "client/battle/battle_result.h"

#include "client/base/cfg.h"
#include "client/battle/battle_media.h"
#include "client/battle/result_cards.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/factories.h"
#include "client/widgets/panel.h"
#include "client/widgets/screen.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

constexpr int kResultTag = 4;
/// So that a tap meant for the fight does not sweep the card away.
constexpr double kDeafSeconds = 2;

}  // namespace

BattleResult::BattleResult(bool win, int star, BattleConfig::Kind kind, const BattleResultData& data)
    : Screen(ORDER_BATTLE_RESULT, WindowStack::StandsApart) {
    game().autoBattle = false;
    panel = &utils::addCentered(*this,
                                Panel::createByJson(win ? "GUI/battle_win.ExportJson" : "GUI/battle_lose.ExportJson"));
    win ? fillWinCard(*panel->root, star, kind, data) : fillLoseCard(*panel->root, kind, data);
}

bool BattleResult::isShown() {
    return runningScene().childByTag(kResultTag) != nullptr;
}

BattleResult& BattleResult::show(bool win, std::int64_t star, BattleConfig::Kind kind, const BattleResultData& data,
                                 engine::Owner owner, std::function<void()> onDismissed) {
    // The constructor is private, which rules out `std::make_unique`. The star count arrives as 64
    // bits and is narrowed with a clamp.
    auto shown = std::unique_ptr<BattleResult>(new BattleResult(win, tables::clampedInt(star), kind, data));
    BattleResult& card = runningScene().addChild(std::move(shown), ORDER_BATTLE_RESULT, kResultTag);
    engine::Widget& root = *card.panel->root;
    // `owner` and `onDismissed` are copied, since the tap comes long after `show` has returned.
    // The callback runs after `dismiss`, so it finds the fight already told to close.
    utils::onClick(root, [&card, owner, onDismissed] {
        card.dismiss();
        if (onDismissed && owner.isAlive()) onDismissed();
    });
    root.setTouchEnabled(false);
    card.panel->scheduleOnce(kDeafSeconds, [&root] {
        root.setTouchEnabled(true);
        root.find("Label_continue").runAction(engine::act::fadeIn(0.3));
    });
    return card;
}

void BattleResult::dismiss() {
    game().battleDeadCount = 0;
    close();
    // The fight may have gone before the card does, hence the test.
    if (screens::shown().battleMain) screens::shown().battleMain->close();
}

void BattleResult::onClosed() {
    media::restoreMusic();
}

int BattleResult::getCampTotalExp(int campId) {
    return cfg().getCampPay(cfg().camp.at(campId)).generalExp;
}

int BattleResult::getCampTotalCopper(int campId) {
    return cfg().getCampPay(cfg().camp.at(campId)).silver;
}

}  // namespace morvex
