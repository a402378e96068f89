// Between UTF-8 text and characters.
#pragma once

#include <string>
#include <string_view>

namespace engine::utf8 {

constexpr char32_t kReplacement = U'\uFFFD';

/// Every byte that starts no valid character becomes `kReplacement`.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view characters);

}  // namespace engine::utf8
