/*
 * Drives a campaign stage through the same taps a player makes: pick a team, start, fire skills
 * while polling for an end, then clear the result card. The lord is written straight into the
 * server's state before the login.
 */
#include "tests/support/campaign_driver.h"

#include <fmt/core.h>

#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/logic/formation/ui_formation.h"
#include "client/screens.h"
#include "client/views.h"
#include "localserver/rules/veteran.h"

namespace testkit {

using namespace morvex;

namespace {

constexpr double kLongestStage = 320;
constexpr double kGlance = 0.5;

}  // namespace

void CampaignDriver::foundLord(const std::string& account, int general) {
    server().edit(account, [&](localserver::Context& context) {
        auto& lord = localserver::addLord(context.cfg, context.world(), account, account, general, context.now);
        localserver::finishTutorial(context.cfg, lord);
    });
    logInAs(account);
}

void CampaignDriver::setOut() {
    tap("Button_battle");
    const UIFormation& picker = find<UIFormation>();
    // The team's size is read anew for each card, since every tap may fill a slot.
    for (engine::Node* node : find("ScrollView_generals").children()) {
        auto& card = dynamic_cast<GeneralFigure&>(*node);
        if (picker.getFormation().size() < kTeamSize && card.isTouchEnabled()) tap(card);
    }
    tap("Button_start");
}

void CampaignDriver::fightUntil(const std::string& what, const std::function<bool()>& condition) {
    // Only the waits below are counted, so the limit allows 640 of them before the driver fails.
    for (double seconds = 0; !condition(); seconds += kGlance) {
        if (seconds > kLongestStage) fail("waited in vain until " + what);
        // The battle view and the condition are looked at again for each slot, because a tap can
        // end the fight.
        for (size_t slot = 1; screens::shown().battleMain && slot <= kTeamSize; ++slot) {
            const auto* head = screens::shown().battleMain->tryFind<engine::Widget>(fmt::format("Head_{}", slot));
            if (head && head->isTouchEnabled() && !condition()) tapAt(head->worldBounds().center());
        }
        wait(kGlance);
    }
}

void CampaignDriver::fightToTheEnd() {
    fightUntil("the result card shows", BattleResult::isShown);
}

// Notices may lie over the card and more may follow it, hence the two passes.
void CampaignDriver::dismissResult() {
    wait(2.1);
    dismissNotices();
    tapAt(kEmptyCorner);
    dismissNotices();
}

void CampaignDriver::dismissNotices() {
    // Gives up quietly after 20 taps.
    for (int tries = 0; tries < 20 && scene().children().back()->zOrder() > ORDER_BATTLE_RESULT; ++tries) {
        const engine::Node* button = scene().children().back()->tryFind("Button_close");
        tapAt(button ? button->worldBounds().center() : kEmptyCorner);
        wait(kGlance);
    }
}

}  // namespace testkit
