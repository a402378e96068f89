// The recruit platform's numbers as the screen tells them: prices, limits and the hands of a game.
#pragma once

#include <cstdint>
#include <string>

#include "rules/recruit.h"

namespace morvex::recruit {

enum Hand : int { kRock = 1, kScissors = 2, kPaper = 3, kRandomHand = 4 };
enum Result : int { kWin = 1, kLose = 2 };

using rules::challengeLimit;
using rules::refreshPrice;
/// "今日剩余猜拳次数：3/5", or "无限".
std::string challengesLeftText(int vip, std::int64_t challengeCount);
/// "猜拳消耗：免费" and so on, by the challenges played today.
std::string costText(std::int64_t challengeCount);
/// The hand that the opponent showed against `own` (1 to 3) for a result: 1 won, 2 lost, anything else a draw.
Hand opponentHand(Hand own, int result);

}  // namespace morvex::recruit
