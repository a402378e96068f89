// The unique famous generals' favour: what a gift brings, from how much a lord may fight for one, and what that
// takes of his stamina.
#pragma once

namespace rules {

/// From this favour on a general can be challenged or persuaded.
constexpr int kFavourToFight = 120;
/// What a challenge or a persuasion asks of the lord's stamina.
constexpr int kFightStamina = 24;

/// The favour that a gift brings: silver (1) a little, ingots (2) twice as much.
constexpr int giftFavour(int gift) {
    return gift == 1 ? 5 : 10;
}

}  // namespace rules
