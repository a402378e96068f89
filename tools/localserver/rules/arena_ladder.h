// The ranking ladder of the world as the arena uses it: whom a lord may challenge, how a fight moves the ladder, and
// what it pays.
#pragma once

#include "localserver/options.h"
#include "localserver/rules/dice.h"
#include "localserver/rules/units.h"
#include "rules/arena.h"

namespace localserver {

using rules::kRankFightsPerDay;
inline constexpr Millis kRankCoolDown = 10 * kMinute;
inline constexpr int kOpponentsOffered = 3;

/// A win over a higher rank swaps the two; any other result leaves the ladder as it is.
void settleRanks(World& world, int winnerId, int loserId);
/// Up to three lords whom the lord may challenge, highest first: from the ranks just above him, or just below at the
/// top.
std::vector<int> drawOpponents(const World& world, int roleId, Dice& dice);

/// What a ranked fight gives: points (taken away in a defeat), silver and ingots.
struct RankPay {
    int integral = 0;
    int copper = 0;
    int gold = 0;
};
RankPay payOf(bool won, bool rose, int level);

}  // namespace localserver
