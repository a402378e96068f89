// The caps, needs and shares that follow from a level, a star or a produce, and stand in no table.
#pragma once

#include <algorithm>
#include <array>

#include "tables/ids.h"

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

/// What an owned general of that star gives to rise by one: his soul props and a price. Star 5 is the top.
constexpr int soulsToStarUp(int star) {
    constexpr std::array kSouls = {20, 50, 100, 320};
    return kSouls[std::clamp(star, 1, 4) - 1];
}

struct StarUpCost {
    Currency currency;
    int amount;
};
constexpr StarUpCost starUpCost(int star) {
    constexpr std::array<StarUpCost, 4> kCosts = {
        {{kSilver, 35000}, {kSilver, 120000}, {kSilver, 250000}, {kIngots, 200}}};
    return kCosts[std::clamp(star, 1, 4) - 1];
}

/// The experience that one experience pill gives, by its prop id; 0 for any other id.
constexpr int pillExperience(int propId) {
    constexpr int kFirstPill = 10010;
    constexpr std::array kExperience = {60, 300, 1500, 7500};
    const int index = propId - kFirstPill;
    return index >= 0 && index < std::ssize(kExperience) ? kExperience[index] : 0;
}

/// What an attack on a county costs of its produce, an item of which is reckoned at so much silver.
constexpr double kCountyShareOfProduce = 0.3;
constexpr double kItemWorthInSilver = 4000;

}  // namespace tables
