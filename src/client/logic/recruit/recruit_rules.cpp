#include "client/logic/recruit/recruit_rules.h"

#include <fmt/format.h>
#include <algorithm>

namespace morvex::recruit {

int refreshPrice(std::int64_t refreshCount) {
    if (refreshCount <= 1) return 50;
    if (refreshCount <= 5) return 100;
    if (refreshCount <= 8) return 200;
    if (refreshCount <= 11) return 400;
    return 1000;
}

std::optional<int> challengeLimit(int vip) {
    if (vip >= 10) return std::nullopt;
    return 5 + std::max(vip, 0) / 2;
}

std::string challengesLeftText(int vip, int challengeCount) {
    const std::optional<int> limit = challengeLimit(vip);
    if (!limit) return "今日剩余猜拳次数：无限";
    return fmt::format("今日剩余猜拳次数：{}/{}", *limit - challengeCount, *limit);
}

std::string costText(int challengeCount) {
    const char* cost = [&] {
        switch (challengeCount) {
            case 0: return "免费";
            case 1: return "10000银两";
            case 2: return "10元宝";
            case 3: return "20元宝";
            case 4:
            case 5: return "50元宝";
            case 6:
            case 7: return "100元宝";
            default: return "150元宝";
        }
    }();
    return std::string("猜拳消耗：") + cost;
}

Hand opponentHand(Hand own, int result) {
    // Rock beats scissors, scissors beat paper, paper beats rock: the hand that `own` beats is the next one round.
    const auto after = [](Hand hand, int steps) { return static_cast<Hand>((hand - 1 + steps) % 3 + 1); };
    if (result == kWin) return after(own, 1);
    if (result == kLose) return after(own, 2);
    return own;
}

}  // namespace morvex::recruit
