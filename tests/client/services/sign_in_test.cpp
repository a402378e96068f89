#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/logic/gifts/sign_in_panel.h"
#include "localserver/rules/holdings.h"
#include "tests/support/city_driver.h"

namespace morvex {
namespace {

using localserver::Context;
using State = SignInPanel::RowState;

struct SignInTest : testing::Test, testkit::CityDriver {
    void expectSameLord() {
        const localserver::Lord& served = server().lord(kLord);
        EXPECT_EQ(game().role->copper, served.role().copper());
        EXPECT_EQ(game().role->gold, served.role().gold());
        EXPECT_EQ(game().role->signCount, served.role().signcount());
        EXPECT_EQ(game().role->signExCount, served.role().signexcount());
        for (const Item& item : game().role->bag.items) {
            EXPECT_EQ(item.amount, localserver::amountOf(served, item.cfgId)) << item.cfgId;
        }
    }
    /// Waits for the claim's answer and for the tab that it asks for again.
    void claim() {
        tap("Button_claim");
        waitForReply();
        wait(0.1);
        waitForReply();
        wait(0.1);
    }
};

TEST(SignInRules, RowStatesFollowTheClaimsOfTheDay) {
    struct Case {
        int tab, row, count, signedDays, rowVip, lordVip;
        State state;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0, State::Claim},   {1, 2, 0, 0, 0, 0, State::ToCome},   {1, 3, 0, 3, 0, 0, State::Claimed},
        {1, 4, 0, 3, 0, 0, State::Claim},   {1, 3, 1, 3, 0, 5, State::Claimed},  {1, 3, 1, 3, 3, 2, State::GreyedClaim},
        {1, 3, 1, 3, 3, 3, State::Claim},   {1, 2, 1, 3, 3, 3, State::Claimed},  {1, 4, 1, 3, 0, 0, State::ToCome},
        {1, 3, 2, 3, 3, 3, State::Claimed}, {2, 3, 1, 3, 3, 15, State::Claimed}, {2, 4, 1, 3, 0, 0, State::ToCome},
        {2, 1, 0, 0, 0, 0, State::Claim},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignInPanel::rowState(c.tab, c.row, c.count, c.signedDays, c.rowVip, c.lordVip), c.state)
            << c.tab << " " << c.row << " " << c.count << " " << c.signedDays;
    }
    EXPECT_EQ(SignInPanel::scrollFraction(0, 0, 31, 400), 0);
    EXPECT_DOUBLE_EQ(SignInPanel::scrollFraction(0, 3, 31, 400), 85.0 * 3 / (85 * 31 - 400));
    EXPECT_EQ(SignInPanel::scrollFraction(1, 31, 31, 400), 1);
    EXPECT_EQ(SignInPanel::scrollFraction(0, 2, 4, 400), 0);
}

TEST_F(SignInTest, ANewLordSignsInTodayAndTheMarksFollow) {
    EXPECT_TRUE(hasRedMark("Btn_li_bao"));
    tap("Btn_li_bao");
    wait(0.5);
    EXPECT_EQ(game().viewName, "SignInPanel");
    EXPECT_TRUE(shows("当月已领取（0/31）"));
    EXPECT_TRUE(hasRedMark("Button_sign_select") && hasRedMark("Button_signEx_unselect"));
    screenshot("sign_in_new");
    const int copper = game().role->copper;
    claim();
    EXPECT_EQ(game().role->copper, copper + 5000);
    expectSameLord();
    EXPECT_TRUE(shows("当月已领取（1/31）") && shows("已领取") && shows("签到2天"));
    EXPECT_EQ(tryFind("Button_claim"), nullptr);
    EXPECT_FALSE(hasRedMark("Button_sign_select"));
    EXPECT_TRUE(hasRedMark("Btn_li_bao"));

    tap("Button_signEx_unselect");
    wait(0.5);
    EXPECT_FALSE(shows("双倍"));
    claim();
    EXPECT_TRUE(shows("本日未充值"));
    wait(1.1);
    push([](Context& context) { context.role().set_pay(context.role().pay() + 60); });
    const int gold = game().role->gold;
    claim();
    EXPECT_EQ(game().role->gold, gold + 50);
    expectSameLord();
    EXPECT_EQ(tryFind("Button_claim"), nullptr);
    EXPECT_FALSE(hasRedMark("Btn_li_bao"));
    screenshot("sign_in_recharge");
}

TEST_F(SignInTest, AfterMissedDaysTheNextRowComesAndAVipLordClaimsItTwice) {
    push([](Context& context) {
        localserver::SignMonth& month = *context.lord().mutable_services()->mutable_signins();
        month.set_month(202405);
        for (const int day : {0, 1, 2}) month.add_monthly(day);
        context.role().set_vip(2);
    });
    tap("Btn_li_bao");
    wait(0.5);
    EXPECT_TRUE(shows("当月已领取（3/31）") && shows("本月漏签11天") && shows("VIP2双倍"));
    screenshot("sign_in_missed");
    const int tickets = bag::getItemCount(tables::kSweepTicket);
    claim();
    EXPECT_EQ(bag::getItemCount(tables::kSweepTicket), tickets + 5);
    waitForText("当月已领取（4/31）", 2);
    claim();  // the VIP double of the same row
    EXPECT_EQ(bag::getItemCount(tables::kSweepTicket), tickets + 10);
    expectSameLord();
    EXPECT_EQ(tryFind("Button_claim"), nullptr);
}

}  // namespace
}  // namespace morvex
