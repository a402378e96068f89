// Where the cards of a scrolled grid stand: filled row by row from the top left of the view's content.
#pragma once

#include <algorithm>
#include <cstddef>

#include "engine/core/geometry.h"

namespace morvex {

struct CardGrid {
    std::size_t columns = 1;
    /// From one card's centre to the next, across and down.
    engine::Size pitch;
    /// The first card's centre, measured from the content's top left.
    engine::Vec2 first;
    /// A short grid still shows this many rows, of empty frames where a screen draws them.
    std::size_t leastRows = 0;

    constexpr std::size_t rows(std::size_t cards) const { return std::max(leastRows, (cards + columns - 1) / columns); }
    /// The height of content whose rows are a pitch apart, and never less than `least` (usually the view's own).
    constexpr double height(std::size_t cards, double least = 0) const {
        return std::max(least, pitch.height * static_cast<double>(rows(cards)));
    }
    /// The centre of a card in content of that height.
    constexpr engine::Vec2 centre(std::size_t card, double contentHeight) const {
        return {first.x + pitch.width * static_cast<double>(card % columns),
                contentHeight - first.y - pitch.height * static_cast<double>(card / columns)};
    }
};

}  // namespace morvex
