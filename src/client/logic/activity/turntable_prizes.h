// What the turntable's slots show, and what the player is told when the wheel stops.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvex {

struct Role;

/// A slot's prize as its text names it.
struct SlotPrize {
    /// A picture of the turntable's own, or else empty and `itemId` gives the icon.
    std::string picture;
    int itemId = 0;
    int quality = 1;
    std::string label;
    /// For a general: the stars drawn in place of a label.
    int stars = 0;
};

/// "0" is the jackpot and 1294 to 1297 are the prizes drawn at random; an id and a count joined by "," is that item,
/// or a general at that many stars. Nothing for a text that is no list of numbers.
std::optional<SlotPrize> slotPrizeOf(std::string_view text);

/// The fragments given for a general won at `stars` whom the lord holds at as many or more.
int fragmentsForStars(int stars);

/// Judged against the lord as he was before the spin. Empty when there is nothing to say: a general that he did not
/// hold is announced by the HUD.
std::string prizeNotice(const Role& before, int cfgId, std::int64_t count);

}  // namespace morvex
