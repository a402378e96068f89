// Colours as three bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    /// Reads "#rrggbb"; throws on anything else.
    static Color parse(std::string_view text);

    /// Tints one colour with the other.
    Color operator*(Color other) const {
        return {std::uint8_t(r * other.r / 255), std::uint8_t(g * other.g / 255), std::uint8_t(b * other.b / 255)};
    }
    bool operator==(const Color&) const = default;
};

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};

}  // namespace engine
