/*
 * Checks the recruit platform's three scales: the price of a refresh, the number of challenges by
 * VIP level, and the cost of a challenge by how many were played. The rows sit mostly at the edges
 * of each price band, so a boundary moved by one shows up as a failure that prints its input.
 */
#include <gtest/gtest.h>

#include "rules/recruit.h"
#include "tables/ids.h"

namespace rules {
namespace {

TEST(SharedRecruitRules, RefreshesAndChallengesArePricedAndLimitedByTheirCountsAndTheVipLevel) {
    // The count is of refreshes already made, so the first two cost 50 each. The price then steps
    // up at 2, 6, 9 and 12, and the row for 40 shows that it stays at 1000.
    for (const auto& [refreshes, price] : std::vector<std::pair<int, int>>{
             {0, 50}, {1, 50}, {2, 100}, {5, 100}, {6, 200}, {8, 200}, {9, 400}, {11, 400}, {12, 1000}, {40, 1000}}) {
        EXPECT_EQ(refreshPrice(refreshes), price) << refreshes;
    }
    // Up to VIP 9 the limit is 5 plus half the level, rounded down: level 7 gives 5 + 3 = 8. From
    // level 10 the result is an empty optional, so a caller must test it before reading a number.
    for (const auto& [vip, limit] : std::vector<std::pair<int, std::optional<int>>>{{0, 5},
                                                                                    {1, 5},
                                                                                    {2, 6},
                                                                                    {3, 6},
                                                                                    {4, 7},
                                                                                    {5, 7},
                                                                                    {6, 8},
                                                                                    {7, 8},
                                                                                    {8, 9},
                                                                                    {9, 9},
                                                                                    {10, std::nullopt},
                                                                                    {15, std::nullopt}}) {
        EXPECT_EQ(challengeLimit(vip), limit) << vip;
    }
    const tables::Award silver{tables::kSilver, 10000};
    const auto ingots = [](int amount) { return tables::Award{tables::kIngots, amount}; };
    // The first challenge has no cost, the second takes silver and later ones take ingots, so both
    // currency and amount are compared. An empty optional equals only another empty one, so a cost
    // of zero would not pass for the first row.
    for (const auto& [played, cost] : std::vector<std::pair<int, std::optional<tables::Award>>>{{0, std::nullopt},
                                                                                                {1, silver},
                                                                                                {2, ingots(10)},
                                                                                                {3, ingots(20)},
                                                                                                {4, ingots(50)},
                                                                                                {5, ingots(50)},
                                                                                                {6, ingots(100)},
                                                                                                {7, ingots(100)},
                                                                                                {8, ingots(150)},
                                                                                                {20, ingots(150)}}) {
        EXPECT_EQ(challengeCost(played), cost) << played;
    }
}

}  // namespace
}  // namespace rules
