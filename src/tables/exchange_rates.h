// What ingots buy.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace tables {

/// The price in ingots of the next exchange, after so many today.
constexpr int silverPrice(std::int64_t madeToday) {
    constexpr std::array kLadder = {10,  20,  20,  20,  40,  40,  40,  40,  100, 100, 100,
                                    100, 100, 200, 200, 200, 200, 200, 200, 200, 500};
    return kLadder[std::clamp<std::int64_t>(madeToday, 0, std::ssize(kLadder) - 1)];
}

constexpr int staminaPrice(std::int64_t madeToday) {
    constexpr std::array kLadder = {50, 50, 100, 100, 100, 100, 200, 200, 200, 400, 400, 400, 1000};
    return kLadder[std::clamp<std::int64_t>(madeToday, 0, std::ssize(kLadder) - 1)];
}

constexpr long long silverGain(long long lordLevel) {
    return lordLevel == 1 ? 20000 : 20000 + 2 * lordLevel * lordLevel;
}

constexpr int kStaminaGain = 120;

}  // namespace tables
