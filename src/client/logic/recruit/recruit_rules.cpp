#include "client/logic/recruit/recruit_rules.h"

#include <fmt/format.h>

#include "tables/ids.h"

namespace morvex::recruit {

std::string challengesLeftText(int vip, std::int64_t challengeCount) {
    const std::optional<int> limit = challengeLimit(vip);
    if (!limit) return "今日剩余猜拳次数：无限";
    return fmt::format("今日剩余猜拳次数：{}/{}", *limit - challengeCount, *limit);
}

std::string costText(std::int64_t challengeCount) {
    const std::optional<tables::Award> cost = rules::challengeCost(challengeCount);
    if (!cost) return "猜拳消耗：免费";
    return fmt::format("猜拳消耗：{}{}", cost->amount, cost->id == tables::kSilver ? "银两" : "元宝");
}

Hand opponentHand(Hand own, int result) {
    // Rock beats scissors, scissors beat paper, paper beats rock: the hand that `own` beats is the next one round.
    const auto after = [](Hand hand, int steps) { return static_cast<Hand>((hand - 1 + steps) % 3 + 1); };
    if (result == kWin) return after(own, 1);
    if (result == kLose) return after(own, 2);
    return own;
}

}  // namespace morvex::recruit
