// The turntable lottery: twelve prizes, a jackpot that every spin feeds, and a ranking of the points it brings.
#pragma once

#include "localserver/rules/dice.h"
#include "proto/activity.pb.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

inline constexpr int kTurntableSlots = 12;
inline constexpr tables::Award kSpinPrice = {tables::kIngots, 20};
inline constexpr int kPointsPerSpin = 10;
/// What the pool holds after it has been won, and what each spin adds to it.
inline constexpr int kJackpotBase = 500;
inline constexpr int kJackpotShare = 5;

/// "0" the jackpot; 1294 to 1297 a random soul, piece of blue equipment, general or skill book; otherwise an id and a
/// count ("2,50"), for a general his stars.
const std::array<const char*, kTurntableSlots>& turntableSlots();

struct Spin {
    int index = 0;  // 1 to 12
    int cfgId = 0;  // 0 for the jackpot
    int count = 0;
};

/// Takes the price, feeds the pool, adds his points, draws a slot and gives him its prize.
Spin spinTurntable(const tables::Config& cfg, Lord& lord, ActivityWorld& pool, Dice& dice);

/// The lords of the world, the players among them, with the most points, most first; at most `most` of them.
std::vector<protocol::TurntableRankData> turntableRanking(const World& world, int most);

}  // namespace localserver
