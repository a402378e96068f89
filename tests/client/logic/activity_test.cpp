/*
 * Drives the activity screens of a logged-in player against the local server: the server-opening
 * rewards, the turntable and its points shop. The tests tap through the panels, wait for the reply
 * to show in the client's lord or on screen, and then compare that lord with the server's. Some
 * edit the server's lord first, so that he can pay. The last two tests call the prize functions
 * directly, without opening a panel.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/activity/server_open_activity_panel.h"
#include "client/logic/activity/turntable_panel.h"
#include "client/logic/activity/turntable_prizes.h"
#include "client/model/role.h"
#include "proto/activity.pb.h"
#include "proto/role.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

using testing::IsSupersetOf;

struct ActivityTest : testing::Test, testkit::GameDriver {
    ActivityTest() { logInAs("player"); }

    // Bag and generals are compared by their number only, not one by one. Call it after the reply
    // has been taken in, or the client is still behind.
    void expectLordAsOnServer() {
        const protocol::RoleData& role = server().lord("player").role();
        EXPECT_EQ(game().role->gold, role.gold());
        EXPECT_EQ(game().role->copper, role.copper());
        EXPECT_EQ(game().role->integral, role.integral());
        EXPECT_EQ(game().role->bag.items.size(), static_cast<std::size_t>(role.bagdata().items_size()));
        EXPECT_EQ(game().role->generals.size(), static_cast<std::size_t>(role.generalsdata_size()));
    }
};

TEST_F(ActivityTest, AStepIsClaimedOnceAndAnUnmetOneIsRefused) {
    tap("Button_welfare");
    waitForText("主公等级达到10级");
    EXPECT_THAT(visibleTexts(), IsSupersetOf({"冲级有礼", "战力比拼", "七日登录", "闯关达人"}));
    EXPECT_TRUE(shows("活动时间："));
    screenshot("activity_server_open");

    // The new lord is below level 10, so the server refuses the claim. The one-day log-in step is
    // already met and pays.
    tapText("主公等级达到10级");
    tap("Button_receive_1");
    waitForText(ErrorCode("ACTIVITY_REWARD_CAN_NOT_GET"));
    wait(3);

    tapText("七日登录");
    waitForText("累计登录1天");
    // The silver is read before the tap, since the claim is recognised by the exact rise of 10000.
    const int silver = game().role->copper;
    tap("Button_receive_1");
    waitUntil("the claim", [&] { return game().role->copper == silver + 10000; });
    expectLordAsOnServer();
    EXPECT_EQ(tryFind<engine::Widget>("Button_receive_1"), nullptr);
    screenshot("activity_claimed");
}

TEST_F(ActivityTest, AStepListThatComesLateForAnotherTabIsNotDrawn) {
    tap("Button_welfare");
    waitForText("主公等级达到10级");
    server().script("StepActivityMsg", {.delay = 3 * localserver::kSecond});
    tapText("战力比拼");
    tapText("闯关达人");
    waitForText("通关5个关卡");
    // These 4 seconds outlast the 3 of the delay, so the late list has come in before the screen
    // is checked.
    wait(4);
    EXPECT_TRUE(shows("通关5个关卡"));
    EXPECT_FALSE(shows("总战力达到3000"));
}

TEST_F(ActivityTest, TheWheelStopsOnTheServersSlotAndTheLordIsTakenAtOnce) {
    server().edit("player", [](localserver::Context& context) { context.role().set_gold(100); });
    tap("Button_turn");
    waitForText("奖池大奖");
    EXPECT_THAT(visibleTexts(), IsSupersetOf({"随机技能书", "随机武将", "随机蓝装", "随机将魂", "×50"}));
    screenshot("turntable");

    tapText("抽奖");
    // 100 ingots less the 20 for a spin. The client has the new sum while the wheel still turns,
    // which the disabled shop button shows.
    waitUntil("the spin", [&] { return game().role->gold == 80; });
    EXPECT_FALSE(find<engine::Widget>("Button_shop").isEnabled());
    screenshot("turntable_spinning");
    // Closing while the wheel turns keeps what was won.
    tap("Button_close");
    EXPECT_EQ(tryFind<TurntablePanel>(), nullptr);
    wait(5);
    EXPECT_EQ(server().requestsOf<protocol::TurntablePlayRequest>().size(), 1u);
    expectLordAsOnServer();

    server().edit("player", [](localserver::Context& context) { context.role().set_gold(100); });
    tap("Button_turn");
    waitForText("奖池大奖");
    tapText("抽奖");
    // The button has to be seen disabled first. Otherwise the next wait would be met at once,
    // before the wheel had begun to turn.
    waitUntil("the wheel to turn", [&] { return !find<engine::Widget>("Button_shop").isEnabled(); });
    waitUntil(
        "the wheel to stop", [&] { return find<engine::Widget>("Button_shop").isEnabled(); }, 15);
    expectLordAsOnServer();
    // Three requests: one for each of the two openings and one after the wheel has stopped. The
    // spin cut short by closing asks for none.
    waitUntil("the pool asked for again",
              [&] { return server().requestsOf<protocol::TurntableInitRequest>().size() == 3; });
}

TEST_F(ActivityTest, ThePointsShopSellsForPointsAndAsksForThePoolAgainWhenItCloses) {
    server().edit("player", [](localserver::Context& context) { context.role().set_integral(500); });
    tap("Button_turn");
    waitForText("奖池大奖");
    tap("Button_shop");
    waitForReply();
    EXPECT_EQ(closeButtonsShown(), 1u);
    screenshot("turntable_shop");
    // The first goods that open a card are an item's, not a currency's.
    for (int position = 1; position <= 3 && !shows("价格："); ++position) {
        tap(fmt::format("Goods_{}", position));
    }
    ASSERT_TRUE(shows("价格："));
    const int points = game().role->integral;
    tapText("购买");
    waitUntil("the purchase", [&] { return game().role->integral < points; });
    expectLordAsOnServer();

    // Counted just before closing, so that only a request made by closing the shop can add the one
    // expected.
    const std::size_t asked = server().requestsOf<protocol::TurntableInitRequest>().size();
    tap("Button_close");
    waitUntil("the pool asked for again",
              [&] { return server().requestsOf<protocol::TurntableInitRequest>().size() == asked + 1; });
    EXPECT_NE(tryFind<TurntablePanel>(), nullptr);
}

TEST_F(ActivityTest, ThePrizeIsToldAgainstTheLordBeforeTheSpin) {
    protocol::RoleData data;
    protocol::GeneralData& held = *data.add_generalsdata();
    held.set_cfgid(1005);
    held.set_star(3);
    held.set_type(1);
    const Role before(data);
    const std::string name = cfg().general.at(1005).name;
    // The second number is a star for a general and an amount for anything else. Holding 1005 at 3
    // stars, another of 3 turns into 30 fragments, while one of 4 raises him. For 1006, whom the
    // lord lacks, there is no notice.
    EXPECT_EQ(prizeNotice(before, 1005, 3), "获得" + name + "碎片×30");
    EXPECT_EQ(prizeNotice(before, 1005, 4), "武将" + name + "升为4星");
    EXPECT_EQ(prizeNotice(before, 1006, 2), "");
    EXPECT_EQ(prizeNotice(before, 0, 0), "获得奖池大奖");
    EXPECT_EQ(prizeNotice(before, 6, 5), "获得帮贡×5");
    EXPECT_EQ(prizeNotice(before, 10023, 5), "获得" + cfg().prop.at(10023).name + "×5");
}

TEST_F(ActivityTest, SlotTexts) {
    struct Case {
        const char* text;
        std::string label;
        int stars;
        bool ownPicture;
    };
    // A slot is an id with an optional second number. "2,50" gives the label ×50, "1005,3" gives
    // three stars and no label, and "10023" alone counts as one. Empty text, letters, a third
    // number or a second pair give no prize at all.
    for (const Case& row :
         {Case{"0", "奖池大奖", 0, false}, Case{"1297", "随机技能书", 0, true}, Case{"1294", "随机将魂", 0, true},
          Case{"2,50", "×50", 0, false}, Case{"1005,3", "", 3, false}, Case{"10023", "×1", 0, false}}) {
        const auto prize = slotPrizeOf(row.text);
        ASSERT_TRUE(prize.has_value()) << row.text;
        EXPECT_EQ(prize->label, row.label) << row.text;
        EXPECT_EQ(prize->stars, row.stars) << row.text;
        EXPECT_EQ(!prize->picture.empty(), row.ownPicture) << row.text;
    }
    for (const char* broken : {"", "a,b", "1,2,3", "1,2;3,4"}) EXPECT_EQ(slotPrizeOf(broken), std::nullopt) << broken;
    EXPECT_EQ(slotPrizeOf("2,50")->quality, 1);
}

}  // namespace
}  // namespace morvex
