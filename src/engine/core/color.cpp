/*
 * Parses hex colour text strictly and quotes whatever it refuses in the error.
 */
#include "engine/core/color.h"

#include <fmt/core.h>

#include <charconv>

#include "engine/core/faults.h"

namespace engine {

Color Color::parse(std::string_view text) {
    unsigned rgb = 0;
    // The number must reach the end of the text: "#12g456" stops at the g and is refused.
    if (text.size() != 7 || text[0] != '#' || std::from_chars(&text[1], text.end(), rgb, 16).ptr != text.end()) {
        throw Error(fmt::format("\"{}\" is no colour", text));
    }
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
}

}  // namespace engine
