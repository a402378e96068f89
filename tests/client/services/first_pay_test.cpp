/*
 * Claims the first payment gift three times: before paying, after paying and once more. The
 * client's bag and generals are compared with the server's record, so a gift shown but not booked
 * would fail.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/logic/gifts/first_pay_panel.h"
#include "client/screens.h"
#include "localserver/rules/holdings.h"
#include "tests/support/city_driver.h"

namespace morvex {
namespace {

using localserver::Context;

struct FirstPayTest : testing::Test, testkit::CityDriver {};

TEST_F(FirstPayTest, TheServerGivesTheGiftOnceAndOnlyToALordWhoHasPaid) {
    tap("Btn_chong_zhi");
    EXPECT_EQ(game().viewName, "FirstPayPanel");
    EXPECT_TRUE(shows("瓷器 ×12") && shows("三品经验丹 ×10") && shows("徐晃") && shows("×12"));
    screenshot("first_recharge");
    tap("Button_get");
    waitForText("尚未充值");
    // A refusal leaves the panel open, so the same button can be tapped again after the payment.
    EXPECT_NE(tryFind<FirstPayPanel>(), nullptr);
    wait(1.1);

    push([](Context& context) { context.role().set_pay(60); });
    // The lord may already own pills, so only the gain of 10 is checked.
    const int pills = bag::getItemCount(10012);
    tap("Button_get");
    waitForText("领取成功");
    EXPECT_EQ(tryFind<FirstPayPanel>(), nullptr);
    EXPECT_EQ(tryFind("Btn_chong_zhi"), nullptr);
    const localserver::Lord& served = server().lord(kLord);
    EXPECT_TRUE(game().role->isGetFirstRecharge);
    EXPECT_EQ(bag::getItemCount(10016), 12);
    EXPECT_EQ(bag::getItemCount(10016), localserver::amountOf(served, 10016));
    EXPECT_EQ(bag::getItemCount(10012), pills + 10);
    EXPECT_EQ(bag::getItemCount(10012), localserver::amountOf(served, 10012));
    EXPECT_NE(game().role->findGeneralByCfgId(1027), nullptr);
    EXPECT_EQ(game().role->generals.size(), static_cast<size_t>(served.role().generalsdata_size()));

    tapText("确定");  // the new general's reveal
    wait(1.1);
    // The two stacks stay in sight until a tap.
    EXPECT_TRUE(tryFind("Icon_10016") && tryFind("Icon_10012"));
    screenshot("first_recharge_gains");
    tapAt({20, 20});
    // The city's button went away with the gift, so the panel is opened directly to see the server
    // refuse a second claim.
    screens::openFirstPayPanel();
    tap("Button_get");
    waitForText("礼包已领取");
}

}  // namespace
}  // namespace morvex
