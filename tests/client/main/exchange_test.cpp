#include <gmock/gmock.h>

#include "client/game.h"
#include "client/main/exchanges.h"
#include "client/views.h"
#include "proto/exchange.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

/// Stands in for the HUD, which holds the exchanges and refreshes them.
struct BareHud : HudView {
    void refresh() override { exchanges.refresh(); }
    void showEventIcon(const AdEvent&) override {}
    void hideEventIcon(const AdEvent&) override {}

    Exchanges& exchanges = add<Exchanges>();
};

struct ExchangeTest : testing::Test, testkit::GameDriver {
    /// A lord without VIP: two exchanges for silver a day and one for stamina.
    ExchangeTest() {
        logInAs("buyer");
        server().edit("buyer", [](localserver::Context& context) { context.role().set_gold(35); });
        game().hud = hud = &scene().add<BareHud>();
    }
    void open(ExchangeKind kind) { hud->exchanges.createExchangeDialog(kind); }

    BareHud* hud;
};

TEST_F(ExchangeTest, SilverClimbsThePriceLadderUpToTheDailyLimit) {
    open(ExchangeKind::Silver);
    EXPECT_THAT(visibleTexts(), testing::IsSupersetOf({"购买银两（今日可用：2/2）", "10", "20000"}));
    screenshot("exchange_silver");

    for (const char* left : {"1/2", "0/2"}) {
        tapText("换取");
        EXPECT_FALSE(find<engine::Widget>("Button_exchange").isEnabled());
        waitForText("获得");
        EXPECT_TRUE(shows(left));
        wait(1);
    }
    tapText("换取");
    EXPECT_TRUE(shows("次数已达上限"));
    EXPECT_EQ(server().requestsOf<protocol::BuySilverRequest>().size(), 2u);
    EXPECT_EQ(game().role->gold, 5);
    EXPECT_EQ(game().role->copper, server().lord("buyer").role().copper());
}

TEST_F(ExchangeTest, RefusalLeavesTheDialogUsableAndAClosedOneStaysClosed) {
    open(ExchangeKind::Stamina);
    screenshot("exchange_stamina");
    tapText("换取");
    waitForText("元宝不足");
    wait(1);

    server().edit("buyer", [](localserver::Context& context) { context.role().set_gold(50); });
    const int before = game().role->physical;
    tapText("换取");
    tapAt({20, 360});
    waitForText("获得120体力");
    EXPECT_EQ(game().role->physical, before + 120);
    EXPECT_EQ(tryFind<ExchangeDialog>(), nullptr);
}

}  // namespace
}  // namespace morvex
