// How a message travels on the game connection: its envelope behind a length of four bytes, the highest first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rules {

constexpr std::size_t kFrameLengthBytes = 4;

/// The envelope behind its length.
std::string toFrame(std::string_view envelope);
/// The length that the first `kFrameLengthBytes` of a frame announce.
std::size_t frameLength(std::string_view lengthField);

}  // namespace rules
