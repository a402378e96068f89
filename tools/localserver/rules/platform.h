// The recruit platform's rules: the day's entries and how a challenge ends. What refreshes and challenges cost lies
// in `rules/recruit.h`.
#pragma once

#include "localserver/rules/dice.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

constexpr int kPlatformSlots = 6;

enum class HandResult { kWin = 1, kLose = 2, kDraw = 3 };

/// Six entries that are not unique generals, in slot order. A lord's first platform holds the two that the tutorial
/// points at.
void drawPlatform(const tables::Config& cfg, RecruitLord& share, Dice& dice);

HandResult playHand(Dice& dice);
/// A draw is played again at once; a lost round too until the lord has won one, so that the tutorial's first round,
/// which shows what a win gives, can be tried until it is won.
bool isPlayedAgain(HandResult result, bool hasWonBefore);
/// What a won challenge gives: now and then the general himself when the lord lacks him, else his souls.
tables::Award winningsOf(const tables::GeneralRow& general, bool owned, Dice& dice);

}  // namespace localserver
