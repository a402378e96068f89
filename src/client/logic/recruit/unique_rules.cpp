/*
 * Works out favour bars, the allowed action and its button label from plain numbers, keeping no
 * state between calls.
 */
#include "client/logic/recruit/unique_rules.h"

#include <algorithm>

namespace morvex::unique {

constexpr double kBarSpan = 100;

double barPercent(const FavourLevel& level, int favour) {
    // For a level that starts at 240, favour 275 gives 35, 200 gives 0 and 400 stops at 100.
    return std::min(std::max(favour - level.from, 0) * 1.0, kBarSpan);
}

Action actionFor(int favour, std::int64_t stamina, std::int64_t masterRoleId, std::int64_t lordId) {
    if (favour < kFavourToFight) return Action::NeedFavour;
    if (stamina < kFightStamina) return Action::NeedStamina;
    if (masterRoleId == lordId) return Action::OwnMaster;
    return masterRoleId > 0 ? Action::Persuade : Action::Challenge;
}

std::string actionLabel(std::int64_t masterRoleId) {
    return masterRoleId > 0 ? "游说" : "挑战";
}

}  // namespace morvex::unique
