// The ranking ladder: who holds which rank, whom a lord may challenge, and what a ranked fight pays.
#pragma once

#include "localserver/options.h"
#include "localserver/rules/dice.h"
#include "localserver/rules/units.h"

namespace localserver {

inline constexpr int kRankFightsPerDay = 5;
inline constexpr Millis kRankCoolDown = 10 * kMinute;
inline constexpr int kOpponentsOffered = 3;

/// The lords whom the server plays on the ladder, weakest at the bottom; made once for a world.
void seedRivals(const tables::Config& cfg, ArenaWorld& arena, Dice& dice);
/// Generals of the table at one star and level, each once.
ArenaTeam drawTeam(const tables::Config& cfg, Dice& dice, int size, int star, int level);
/// Null for a lord of the world.
const ArenaRival* findRival(const ArenaWorld& arena, int roleId);

/// From 1 at the top; 0 for one who is not on the ladder.
int rankOf(const ArenaWorld& arena, int roleId);
/// A lord who is not on the ladder yet comes in at the bottom.
int enterLadder(ArenaWorld& arena, int roleId);
/// A win over a higher rank swaps the two; any other result leaves the ladder as it is.
void settleRanks(ArenaWorld& arena, int winnerId, int loserId);
/// Up to three lords whom the lord may challenge: from the ranks just above him, or just below at the top.
std::vector<int> drawOpponents(const ArenaWorld& arena, int roleId, Dice& dice);

/// What a ranked fight gives: points (taken away in a defeat), silver and ingots.
struct RankPay {
    int integral = 0;
    int copper = 0;
    int gold = 0;
};
RankPay payOf(bool won, bool rose, int level);

}  // namespace localserver
