/*
 * Moves lords on the world's ranking ladder after a fight, draws the opponents they are offered
 * and sets the pay. Ranks count from 1 at the top, so rank r sits at index r - 1, and a rank of 0
 * means that the lord is not on the ladder.
 */
#include "localserver/rules/arena_ladder.h"

#include "localserver/world/society.h"

namespace localserver {
namespace {

/// How far up the ladder a lord may reach in one fight.
constexpr int kReach = 6;

}  // namespace

void settleRanks(World& world, int winnerId, int loserId) {
    const int winner = rankOf(world, winnerId), loser = rankOf(world, loserId);
    // A smaller number is a higher rank: a winner at 3 who beats 7 keeps his place, one at 7 who
    // beats 3 swaps.
    if (winner == 0 || loser == 0 || winner < loser) return;
    swapRanks(world, winnerId, loserId);
}

std::vector<int> drawOpponents(const World& world, int roleId, Dice& dice) {
    const auto& ladder = world.society().ladder();
    const int rank = rankOf(world, roleId);
    std::vector<int> nearby;
    // From rank 10 this collects ranks 4 to 9.
    for (int other = std::max(1, rank - kReach); other < rank; ++other) nearby.push_back(ladder[other - 1]);
    // Fills up from below only when fewer than three stand above: rank 2 gets 1, 3 and 4.
    for (int other = rank + 1; std::ssize(nearby) < kOpponentsOffered && other <= ladder.size(); ++other)
        nearby.push_back(ladder[other - 1]);
    std::vector<int> drawn;
    while (!nearby.empty() && std::ssize(drawn) < kOpponentsOffered) {
        const int place = dice.below(std::ssize(nearby));
        drawn.push_back(nearby[place]);
        // Removing the one drawn keeps a lord from being offered twice.
        nearby.erase(nearby.begin() + place);
    }
    std::ranges::sort(drawn, {}, [&](int id) { return rankOf(world, id); });
    return drawn;
}

// At level 10 a defeat pays 200 silver and costs 10 points; a win pays 500 silver.
RankPay payOf(bool won, bool rose, int level) {
    if (!won) return {.integral = -10, .copper = 20 * level};
    return {.integral = rose ? 30 : 20, .copper = 50 * level, .gold = rose ? 5 : 0};
}

}  // namespace localserver
