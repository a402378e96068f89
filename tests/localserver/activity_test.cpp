/*
 * Checks the rules for activity rewards and the turntable on a lord in a small world of its own.
 * claimStep and spinTurntable change the lord directly, and the turntable also changes a pool
 * shared between spins. A broken rule is thrown as a Refusal, which refusalOf turns into its code
 * for comparison. Spins draw from Dice with a fixed seed, so a run can be repeated exactly.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>

#include "localserver/rules/activities.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/turntable.h"
#include "tests/support/tables.h"

namespace localserver {
namespace {

using testing::ElementsAre;

// Gives an empty string when the rule goes through; exceptions other than Refusal pass on and fail
// the test.
std::string refusalOf(const std::function<void()>& rule) {
    try {
        rule();
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return "";
}

// A day number counted from 1 January 1970: 20000 is 4 October 2024, the first date in the
// activity text below.
constexpr int kToday = 20'000;

struct ServerActivityTest : testing::Test {
    // One number per step of the activity: 0 while its condition is unmet, 1 when it can be
    // claimed, 2 once it has been.
    std::vector<int> states(int activityId, int power = 0) const {
        std::vector<int> found;
        for (const auto& step : stepsOf(cfg, lord, activityId, power)) found.push_back(step.state());
        return found;
    }

    const tables::Config& cfg = testkit::packTables();
    World world;
    // Refers to the lord stored in world, so the ranking sees changes made through it. It is
    // initialised from cfg and world and must stay declared after them.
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
    // Activity 1 has five steps, so a sixth is a bad parameter and not an unmet condition.
    EXPECT_EQ(refusalOf([&] { claimStep(cfg, lord, 1, 6, 0, kToday); }), "REQUEST_PARAM_INVALID");
    EXPECT_EQ(refusalOf([&] { claimStep(cfg, lord, 9, 1, 0, kToday); }), "ACTIVITY_NOT_FOUND");
    EXPECT_THAT(states(2, 8000), ElementsAre(1, 1, 0, 0));

    // Over, claimed and unmet at once: the end of the week is told first.
    const int over = kToday + kActivityDays;
    EXPECT_EQ(refusalOf([&] { claimStep(cfg, lord, 1, 2, 0, over); }), "ACTIVITY_TIME_OUT");
    EXPECT_TRUE(runningActivities(lord, over).empty());
    // Activity 1, step 2 is recorded as 102, and none of the refused claims left a trace.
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
    // A cfgId of 0 means the jackpot was won, which empties the pool; any other prize leaves this
    // spin's share in it.
    if (spin.cfgId != 0) {
        EXPECT_EQ(pool.jackpot(), kJackpotBase + kJackpotShare);
    }

    Dice same(7);
    ActivityWorld other;
    // A copy outside the world, so it does not appear in the ranking checked below.
    Lord twin = lord;
    twin.mutable_role()->set_gold(100);
    const Spin again = spinTurntable(cfg, twin, other, same);
    // Equal seeds lead to equal spins.
    EXPECT_EQ(std::tie(again.index, again.cfgId, again.count), std::tie(spin.index, spin.cfgId, spin.count));

    lord.mutable_role()->set_gold(kSpinPrice.amount - 1);
    EXPECT_EQ(refusalOf([&] { spinTurntable(cfg, lord, pool, dice); }), "GOLD_NOT_ENOUGH");
    const auto ranking = turntableRanking(world, 10);
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking.front().integral(), lord.role().integral());
}

TEST_F(ServerActivityTest, EverySpinCostsTwentyIngotsAndGivesItsPrizeAGeneralHeldAtAsManyStarsAsFragments) {
    constexpr std::array kFragments = {7, 18, 30, 50};  // for a general won at one to four stars
    constexpr int kSpins = 1000;
    // Enough for every spin even if no prize pays any ingots back.
    grant(cfg, lord, {tables::kIngots, 20 * kSpins});
    // The slot "1005,2" raises him to two stars, then gives fragments. Generals won at random come at one to three
    // stars: those that he holds at five give fragments by the stars won, not by the five.
    addUnit(cfg, lord, 1005)->set_star(1);
    for (const tables::GeneralRow& general : cfg.general) {
        // 1005 is divisible by 3, so this loop leaves him at one star. Other generals with such
        // numbers are not added here, which leaves room for winning new ones.
        if (general.id % 3 != 0 && !cfg.isGeneralInUnique(general.id)) {
            if (protocol::GeneralData* unit = addUnit(cfg, lord, general.id)) unit->set_star(5);
        }
    }
    // Stars start at one, so 0 can stand for a general who is not held.
    const auto starOf = [](const Lord& someone, int cfgId) {
        const auto& roster = someone.role().generalsdata();
        const auto found = std::ranges::find(roster, cfgId, &protocol::GeneralData::cfgid);
        return found == roster.end() ? 0 : found->star();
    };
    ActivityWorld pool;
    Dice dice(11);
    std::set<int> slots, outcomes;
    for (int i = 0; i < kSpins; ++i) {
        const Lord before = lord;
        // The share of the current spin goes in before the prize is paid, so a winner receives it
        // too. A pool not yet used counts as the base amount.
        const int jackpot = (pool.has_jackpot() ? pool.jackpot() : kJackpotBase) + kJackpotShare;
        const Spin spin = spinTurntable(cfg, lord, pool, dice);
        SCOPED_TRACE(fmt::format("spin {}: slot {} gives {} x{}", i, spin.index, spin.cfgId, spin.count));
        slots.insert(spin.index);
        // The price is taken in every case; jackpot and ingot prizes then come on top of what is
        // left.
        int ingots = before.role().gold() - 20;
        if (spin.cfgId == 0) ingots += jackpot;
        if (spin.cfgId == tables::kIngots) ingots += spin.count;
        EXPECT_EQ(lord.role().gold(), ingots);
        EXPECT_EQ(lord.role().integral(), before.role().integral() + 10);
        if (spin.cfgId == 0) {
            EXPECT_EQ(pool.jackpot(), kJackpotBase);
            continue;
        }
        if (spin.cfgId == tables::kIngots) continue;
        const tables::GeneralRow* general = cfg.general.find(spin.cfgId);
        // A prize that is neither jackpot, ingots nor a general is an item, and count is its
        // amount.
        if (!general) {
            EXPECT_EQ(amountOf(lord, spin.cfgId), amountOf(before, spin.cfgId) + spin.count);
            continue;
        }
        // For a general, spin.count is the number of stars he is won at. Held at five and won at
        // two, he stays at five and gives 18 fragments, the second entry of the table.
        const int was = starOf(before, spin.cfgId);
        if (was > 0 && spin.count <= was) {
            outcomes.insert(1);
            EXPECT_EQ(starOf(lord, spin.cfgId), was);
            EXPECT_EQ(amountOf(lord, general->upItem),
                      amountOf(before, general->upItem) + kFragments.at(spin.count - 1));
        } else {
            outcomes.insert(was == 0 ? 2 : 3);
            // A new general arrives with the stars won. One held at fewer is raised to that
            // number, not by it: 1005 goes from one star to two.
            EXPECT_EQ(starOf(lord, spin.cfgId), spin.count);
        }
    }
    // Shows that the loop has covered the whole wheel, so each slot's prize went through the
    // checks above.
    EXPECT_EQ(slots.size(), 12u);
    EXPECT_EQ(outcomes, (std::set<int>{1, 2, 3})) << "fragments, a new general and a star rise";
}

}  // namespace
}  // namespace localserver
