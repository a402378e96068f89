/*
 * Checks the arena's prices and the wandering general's sale against fixed tables of inputs and
 * expected results, printing the input of a row that fails.
 */
#include <gtest/gtest.h>

#include "rules/arena.h"
#include "rules/general_sale.h"

namespace rules {
namespace {

// The price is ten times one more than the clears already made, so after four clears the next
// costs 10 * 5 = 50.
TEST(SharedArenaRules, ClearingTheCoolDownRisesByTenAClearAndARingsFeeIsAFifthOfItsPoolRoundedDown) {
    EXPECT_EQ(coolDownClearPrice(0), 10);
    EXPECT_EQ(coolDownClearPrice(1), 20);
    EXPECT_EQ(coolDownClearPrice(4), 50);
    // A fifth of 15'004 is 3000.8 and gives 3'000, while 15'005 divides evenly into 3'001. The
    // last pool exceeds 32 bits, so the fee must be reckoned in 64.
    for (const auto& [pool, fee] : std::vector<std::pair<std::int64_t, std::int64_t>>{{10'000, 2'000},
                                                                                      {15'004, 3'000},
                                                                                      {15'005, 3'001},
                                                                                      {100'000, 20'000},
                                                                                      {4, 0},
                                                                                      {5'000'000'000, 1'000'000'000}}) {
        EXPECT_EQ(ringFee(pool), fee) << pool;
    }
}

// The offered star prices him and counts his souls alike on both sides, and five stars ask no more than four.
TEST(SharedSaleRules, TheWanderingGeneralsPriceAndSoulsFollowTheOfferedStar) {
    struct Case {
        int star, price, souls;
    };
    // The price does not rise steadily: it drops from 1500 to 300 at four stars while the souls
    // still grow.
    for (const Case& row : {Case{1, 300, 7}, Case{2, 600, 18}, Case{3, 1500, 30}, Case{4, 300, 50}, Case{5, 300, 50}}) {
        EXPECT_EQ(salePrice(row.star), row.price) << row.star;
        EXPECT_EQ(saleSouls(row.star), row.souls) << row.star;
    }
}

}  // namespace
}  // namespace rules
