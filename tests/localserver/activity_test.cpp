#include <gmock/gmock.h>

#include "localserver/rules/activities.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/turntable.h"
#include "tests/support/tables.h"

namespace localserver {
namespace {

using testing::ElementsAre;

std::string refusalOf(const std::function<void()>& rule) {
    try {
        rule();
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return "";
}

constexpr int kToday = 20'000;

struct ServerActivityTest : testing::Test {
    std::vector<int> states(int activityId, int power = 0) const {
        std::vector<int> found;
        for (const auto& step : stepsOf(cfg, lord, activityId, power)) found.push_back(step.state());
        return found;
    }

    const tables::Config& cfg = testkit::packTables();
    World world;
    Lord& lord = addLord(cfg, world, "ann", "伯符", 1004, 0);
};

TEST_F(ServerActivityTest, StepsAreClaimedOnceWhenTheirConditionHoldsAndOnlyInTheFirstWeek) {
    notePlayedDay(lord, kToday);
    EXPECT_EQ(runningActivities(lord, kToday).size(), 4u);
    EXPECT_EQ(dateInfoOf(lord, 1, kToday), "活动时间：10月4日—10月10日");

    lord.mutable_role()->set_level(20);
    EXPECT_THAT(states(1), ElementsAre(1, 1, 0, 0, 0));
    const int ingots = lord.role().gold();
    claimStep(cfg, lord, 1, 2, 0, kToday);
    EXPECT_EQ(lord.role().gold(), ingots + 50);
    EXPECT_EQ(amountOf(lord, 10023), 10);
    EXPECT_THAT(states(1), ElementsAre(1, 2, 0, 0, 0));
    EXPECT_EQ(refusalOf([&] { claimStep(cfg, lord, 1, 2, 0, kToday); }), "ACTIVITY_REWARD_HAS_GET");
    EXPECT_EQ(refusalOf([&] { claimStep(cfg, lord, 1, 3, 0, kToday); }), "ACTIVITY_REWARD_CAN_NOT_GET");
    EXPECT_EQ(refusalOf([&] { claimStep(cfg, lord, 1, 6, 0, kToday); }), "REQUEST_PARAM_INVALID");
    EXPECT_EQ(refusalOf([&] { claimStep(cfg, lord, 9, 1, 0, kToday); }), "ACTIVITY_NOT_FOUND");
    EXPECT_THAT(states(2, 8000), ElementsAre(1, 1, 0, 0));

    // Over, claimed and unmet at once: the end of the week is told first.
    const int over = kToday + kActivityDays;
    EXPECT_EQ(refusalOf([&] { claimStep(cfg, lord, 1, 2, 0, over); }), "ACTIVITY_TIME_OUT");
    EXPECT_TRUE(runningActivities(lord, over).empty());
    EXPECT_THAT(lord.activity().claimed(), ElementsAre(102));
}

TEST_F(ServerActivityTest, ASpinIsPaidFeedsThePoolAndGivesItsSlotsPrize) {
    lord.mutable_role()->set_gold(100);
    ActivityWorld pool;
    Dice dice(7);
    const Spin spin = spinTurntable(cfg, lord, pool, dice);
    EXPECT_GE(spin.index, 1);
    EXPECT_LE(spin.index, kTurntableSlots);
    EXPECT_EQ(lord.activity().turntablepoints(), kPointsPerSpin);
    EXPECT_EQ(lord.role().integral(), kPointsPerSpin);
    if (spin.cfgId != 0) {
        EXPECT_EQ(pool.jackpot(), kJackpotBase + kJackpotShare);
    }

    Dice same(7);
    ActivityWorld other;
    Lord twin = lord;
    twin.mutable_role()->set_gold(100);
    const Spin again = spinTurntable(cfg, twin, other, same);
    EXPECT_EQ(std::tie(again.index, again.cfgId, again.count), std::tie(spin.index, spin.cfgId, spin.count));

    lord.mutable_role()->set_gold(kSpinPrice.amount - 1);
    EXPECT_EQ(refusalOf([&] { spinTurntable(cfg, lord, pool, dice); }), "GOLD_NOT_ENOUGH");
    const auto ranking = turntableRanking(world, 10);
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking.front().integral(), lord.role().integral());
}

}  // namespace
}  // namespace localserver
