// The caps and needs that follow from a level or a star, and stand in no table.
#pragma once

#include <algorithm>
#include <array>

namespace tables {

constexpr int staminaCap(int lordLevel) {
    return lordLevel + 119;
}

constexpr int generalLevelCap(int lordLevel) {
    return std::max(lordLevel, 15);
}

/// For a general of that configured star whom the lord does not own yet.
constexpr int soulsToRecruit(int star) {
    constexpr std::array kSouls = {10, 30, 80, 180, 500};
    return kSouls[std::clamp(star, 1, 5) - 1];
}

}  // namespace tables
