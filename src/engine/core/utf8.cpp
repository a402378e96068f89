/*
 * Converts both ways between UTF-8 bytes and code points. Decoding eats the view from the front; a
 * fault costs one byte and one replacement character, so the loop always reaches the end.
 */
#include "engine/core/utf8.h"

#include <bit>

namespace engine::utf8 {
namespace {

/// The smallest character that needs a sequence of 2, 3 and 4 bytes.
constexpr char32_t kSmallest[] = {0x80, 0x800, 0x10000};

char32_t takeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // The leading one bits give the sequence length: none for ASCII, one for a stray continuation
    // byte.
    const size_t length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4 || text.size() < length - 1) return kReplacement;

    char32_t character = lead & (0x7f >> length);
    for (const char byte : text.substr(0, length - 1)) {
        // Just the lead byte is gone by now, so the bytes after it are tried again as leads.
        if ((byte & 0xc0) != 0x80) return kReplacement;
        character = character << 6 | (byte & 0x3f);
    }
    const bool isSurrogate = character >= 0xd800 && character <= 0xdfff;
    // Overlong forms are refused too: 0xc0 0x80 yields 0, which is below 0x80.
    if (character < kSmallest[length - 2] || character > 0x10ffff || isSurrogate) return kReplacement;
    text.remove_prefix(length - 1);
    return character;
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += takeCharacter(text);
    return characters;
}

std::string encode(std::u32string_view characters) {
    constexpr unsigned char kLead[] = {0, 0xc0, 0xe0, 0xf0};
    std::string text;
    for (const char32_t character : characters) {
        // 0x20ac reaches two thresholds, so two bytes follow the lead: e2 82 ac.
        int following = (character >= kSmallest[0]) + (character >= kSmallest[1]) + (character >= kSmallest[2]);
        text += static_cast<char>(kLead[following] | character >> 6 * following);
        while (following-- > 0) text += static_cast<char>(0x80 | (character >> 6 * following & 0x3f));
    }
    return text;
}

}  // namespace engine::utf8
