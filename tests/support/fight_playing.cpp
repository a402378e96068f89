#include "tests/support/fight_playing.h"

#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/logic/general_figure.h"
#include "client/screens.h"
#include "tests/support/game_driver.h"

namespace testkit {

void pickGenerals(Driver& driver, std::size_t count) {
    std::size_t tapped = 0;
    for (engine::Node* node : driver.find("ScrollView_generals").children()) {
        auto& card = dynamic_cast<morvex::GeneralFigure&>(*node);
        if (tapped < count && card.isTouchEnabled()) {
            driver.tap(card);
            ++tapped;
        }
    }
}

void playFight(Driver& driver, const std::function<bool()>& done, double seconds) {
    for (double played = 0; !done(); played += 0.5) {
        if (played > seconds) throw engine::Error("the fight does not end");
        for (int slot = 1; morvex::screens::shown().battleMain && slot <= 5; ++slot) {
            const auto* head =
                morvex::screens::shown().battleMain->tryFind<engine::Widget>(fmt::format("Head_{}", slot));
            if (head && head->isTouchEnabled() && !morvex::BattleResult::isShown())
                driver.tapAt(head->worldBounds().center());
        }
        driver.wait(0.5);
    }
}

void fightToTheEnd(Driver& driver) {
    playFight(driver, [] { return morvex::BattleResult::isShown(); });
    driver.wait(0.5);
}

void dismissResult(Driver& driver) {
    driver.wait(2.1);
    driver.tapAt(kEmptyCorner);
    driver.wait(0.6);
}

}  // namespace testkit
