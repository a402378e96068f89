/*
 * Covers the monthly sign-in tab and the recharge tab: how the panel picks a row's state, what the
 * server pays for a claim, and how both behave in a running game. Two counts work together: the
 * claims of the month point to the row, and the claims of the day decide whether a further one is
 * a new row, a VIP double or a refusal. The rules tests call the panel's static functions and the
 * server directly; the fixture's tests claim through the panel and then compare the client with
 * the server.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/logic/gifts/sign_in_panel.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/sign_in.h"
#include "localserver/rules/tasks.h"
#include "tests/support/city_driver.h"
#include "tests/support/tables.h"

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
    // With count 0, three signed days leave row 3 claimed and row 4 open. With count 1 those three
    // include today, so row 3 is today's: it offers the double if the lord reaches its rowVip, is
    // greyed if he falls short, and is claimed if it has none. Tab 2 knows no double, so row 3 is
    // claimed there even for a lord of VIP 15.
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
    // 31 rows of 85 make 2635, and a view of 400 leaves 2235 to scroll; three rows are 255, about
    // 0.114 of that. Row 31 would overshoot and stops at 1, and four rows, 340 in all, fit without
    // scrolling.
    EXPECT_DOUBLE_EQ(SignInPanel::scrollFraction(0, 3, 31, 400), 85.0 * 3 / (85 * 31 - 400));
    EXPECT_EQ(SignInPanel::scrollFraction(1, 31, 31, 400), 1);
    EXPECT_EQ(SignInPanel::scrollFraction(0, 2, 4, 400), 0);
}

/// Whatever the calendar says, the n-th claim of the month pays the n-th row that the tab shows, and a row's VIP
/// double pays that row once more to a lord of its VIP level.
TEST(SignInRules, EachClaimPaysTheRowOfItsNumberTheVipDoubleItsRowAgainAndTheRechargeRowBothItsRewards) {
    const tables::Config& cfg = testkit::packTables();
    localserver::World world;
    localserver::Lord& lord = localserver::addLord(cfg, world, "signer", "signer", 1018, 0);
    lord.mutable_role()->set_level(30);
    lord.mutable_role()->set_vip(2);
    constexpr localserver::Millis kMay20 = 1'716'206'400'000;  // noon
    // An id or amount of 0 stands for no reward and reads as 0 without asking amountOf. The
    // recharge checks below pass 1 as the amount just to get past this test.
    const auto held = [&](int id, int amount) { return id == 0 || amount == 0 ? 0 : localserver::amountOf(lord, id); };
    const auto rows = [&](int tab) {
        protocol::SignInInitResponse shown;
        localserver::describeSignIn(lord, tab, kMay20, 0, shown);
        return shown;
    };
    // Turns a refusal into its code and a paid claim into empty text, so that a step can compare
    // both outcomes in the same way.
    const auto claim = [&](int tab) {
        try {
            localserver::signIn(cfg, lord, tab, kMay20, 0);
            return std::string();
        } catch (const localserver::Refusal& refusal) {
            return std::string(refusal.what());
        }
    };
    struct Step {
        int tab;
        bool newDay;
        std::string refusal;
    };
    // Rows 1 to 6 of the month as the tab lists them: the VIP doubles of rows 2 and 4 are his, that of row 6 is not.
    const Step steps[] = {
        {1, true, ""}, {1, false, "SIGN_IN_ALREADY"},      {1, true, ""}, {1, false, ""}, {1, false, "SIGN_IN_ALREADY"},
        {1, true, ""}, {1, false, "SIGN_IN_ALREADY"},      {1, true, ""}, {1, false, ""}, {1, true, ""},
        {1, true, ""}, {1, false, "VIP_LEVEL_NOT_EOUNGH"},
    };
    int claims = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(claims);
        // A new day is played by clearing the day's counter; the timestamp handed to the server
        // stays the same.
        if (step.newDay) lord.mutable_role()->set_signcount(0);
        const protocol::SignInInitResponse shown = rows(step.tab);
        // Counted from 0: after two signed days a new day pays index 2, the third row, while a
        // double pays index 1, the row claimed last.
        const int row = step.newDay ? shown.signday_size() : shown.signday_size() - 1;
        ASSERT_LT(row, shown.awarddata_size());
        const protocol::SignAwardData award = shown.awarddata(row);
        const int before = held(award.cfgid1(), award.amount1());
        EXPECT_EQ(claim(step.tab), step.refusal);
        EXPECT_EQ(held(award.cfgid1(), award.amount1()), before + (step.refusal.empty() ? award.amount1() : 0));
        // A double pays but adds no signed day, so only the new-day steps count.
        if (step.newDay) ++claims;
        EXPECT_EQ(rows(step.tab).signday_size(), claims);
    }
    EXPECT_EQ(rows(1).awarddata(5).vip(), 3);

    // The recharge row pays both of its rewards, on a day on which he has paid, once.
    EXPECT_EQ(claim(2), "PAY_NOT_TODAY");
    // The task day is started before pay grows by 6; the claim that was just refused for lack of
    // payment then goes through.
    localserver::startTaskDay(cfg, lord);
    lord.mutable_role()->set_pay(lord.role().pay() + 6);
    const protocol::SignAwardData pair = rows(2).awarddata(0);
    // Two different ids keep the balances apart; with a single id both amounts would land in the
    // same count.
    ASSERT_NE(pair.cfgid1(), pair.cfgid2());
    const int first = held(pair.cfgid1(), 1), second = held(pair.cfgid2(), 1);
    EXPECT_EQ(claim(2), "");
    EXPECT_EQ(held(pair.cfgid1(), 1), first + pair.amount1());
    EXPECT_EQ(held(pair.cfgid2(), 1), second + pair.amount2());
    EXPECT_EQ(claim(2), "SIGN_IN_ALREADY");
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
    // The monthly tab is done for today, yet the gift button in the city keeps its mark, because
    // the recharge tab still has a claim open.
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
        // Three signed days, numbered from 0, stand beside 11 missed ones; the next claim still
        // pays the fourth row, whatever today's date.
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
