/*
 * Buys silver and stamina for gold through the exchange dialog and compares what the client shows
 * with what the server booked. The fixture is itself the driver, so the tests call its taps and
 * waits directly, as a lord who starts with 35 gold.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/main/exchange_dialog.h"
#include "proto/exchange.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

struct ExchangeTest : testing::Test, testkit::GameDriver {
    /// A lord without VIP: two exchanges for silver a day and one for stamina.
    ExchangeTest() {
        logInAs("buyer");
        server().edit("buyer", [](localserver::Context& context) { context.role().set_gold(35); });
    }
};

TEST_F(ExchangeTest, SilverClimbsThePriceLadderUpToTheDailyLimit) {
    tap("Btn_more_copper");
    EXPECT_THAT(visibleTexts(), testing::IsSupersetOf({"购买银两（今日可用：2/2）", "10", "20000"}));
    screenshot("exchange_silver");

    for (const char* left : {"1/2", "0/2"}) {
        tapText("换取");
        // The button is locked while the answer is on its way, which keeps a second tap from
        // buying twice.
        EXPECT_FALSE(find<engine::Widget>("Button_exchange").isEnabled());
        waitForText("获得");
        EXPECT_TRUE(shows(left));
        wait(1);
    }
    tapText("换取");
    EXPECT_TRUE(shows("次数已达上限"));
    // The third tap sends no request. The first exchange costs 10 and the second 20, so 35 - 30
    // leaves 5.
    EXPECT_EQ(server().requestsOf<protocol::BuySilverRequest>().size(), 2u);
    EXPECT_EQ(game().role->gold, 5);
    EXPECT_EQ(game().role->copper, server().lord("buyer").role().copper());
}

TEST_F(ExchangeTest, RefusalLeavesTheDialogUsableAndAClosedOneStaysClosed) {
    tap("Btn_more_strength");
    screenshot("exchange_stamina");
    tapText("换取");
    waitForText("元宝不足");
    wait(1);

    server().edit("buyer", [](localserver::Context& context) { context.role().set_gold(50); });
    const int before = game().role->physical;
    tapText("换取");
    // Closes the dialog without waiting for the answer, which must still credit the stamina but
    // not bring the dialog back.
    tapAt({20, 360});
    waitForText("获得120体力");
    EXPECT_EQ(game().role->physical, before + 120);
    EXPECT_EQ(tryFind<ExchangeDialog>(), nullptr);
}

}  // namespace
}  // namespace morvex
