// The arena's prices and limits: the ranking's fights of a day and what more of them cost, the gauntlet's run and
// boxes, and the challenge rings' stakes, bouts and fee.
#pragma once

#include <cstdint>

namespace rules {

constexpr int kRankFightsPerDay = 5;
/// Ingots for one more ranking fight once the day's are spent.
constexpr int kRankFightPrice = 20;

/// Ingots to clear the ranking's cool-down, after `clearedToday` clears: 10, 20, 30 and so on.
constexpr std::int64_t coolDownClearPrice(std::int64_t clearedToday) {
    return 10 * (clearedToday + 1);
}

/// The ten-kill gauntlet's run, and its boxes of a day.
constexpr int kGauntletOpponents = 10;
constexpr int kGauntletBoxes = 3;
/// The kills of a run that open a box, 1 to 3: 5, 7 and 9.
constexpr int killsForBox(int box) {
    return 2 * box + 3;
}

/// A ring's stake in silver, in steps of the least.
constexpr int kLeastStake = 10'000;
constexpr int kMostStake = 100'000;
/// Its bouts, in steps of the least.
constexpr int kLeastBouts = 5;
constexpr int kMostBouts = 20;

/// The silver that a challenger pays to attack a ring: a fifth of its pool, rounded down.
std::int64_t ringFee(std::int64_t pool);

}  // namespace rules
