/*
 * Splits, parses, measures and checks texts byte by byte, relying on UTF-8, where the bytes inside
 * a character can be told from its first one. Pieces from splitting are copies, but a cut text is
 * a view into the caller's bytes and must not outlive them.
 */
#include "client/text/strings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace morvex {
namespace {

bool continuesCharacter(char byte) {
    // UTF-8 marks each byte after a character's first with the top bits 10.
    return (byte & 0xC0) == 0x80;
}

bool isWordCharacter(unsigned char c) {
    // The range test comes first, so that the locale cannot let bytes outside ASCII through.
    return c == '_' || (c < 0x80 && std::isalnum(c));
}

bool isRightDomain(std::string_view domain) {
    const auto dots = std::ranges::count(domain, '.');
    return dots >= 1 && dots <= 3 && !domain.starts_with('.') && !domain.ends_with('.') &&
           domain.find("..") == domain.npos && domain.find('@') == domain.npos;
}

}  // namespace

std::vector<std::string> split(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    for (size_t start = text.find_first_not_of(separators); start != text.npos;) {
        const size_t end = text.find_first_of(separators, start);
        // Without a further separator `end` is npos: the piece then runs to the end of the text,
        // and the next search finds nothing and ends the loop.
        pieces.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return pieces;
}

std::optional<double> toNumber(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    double number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Refuses a partly read text such as "12a", and also "inf" and "nan", which `from_chars`
    // accepts.
    if (failure != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return {};
    return number;
}

int getStringLength(std::string_view text) {
    size_t length = 0;
    while (length < text.size()) length += static_cast<unsigned char>(text[length]) < 0x80 ? 1 : 3;
    return static_cast<int>(length);
}

std::string_view cutToBytes(std::string_view text, size_t maxBytes) {
    // Also keeps the read of `text[maxBytes]` below within the text. With a limit of 4 on two
    // three-byte characters, byte 4 continues the second one, so the cut moves back to 3. A first
    // character wider than the limit leaves an empty result.
    if (text.size() <= maxBytes) return text;
    while (maxBytes > 0 && continuesCharacter(text[maxBytes])) --maxBytes;
    return text.substr(0, maxBytes);
}

std::string getNumberText(int number) {
    static constexpr std::array kNumerals = {"一",   "二",   "三",   "四",   "五",   "六",   "七",
                                             "八",   "九",   "十",   "十一", "十二", "十三", "十四",
                                             "十五", "十六", "十七", "十八", "十九", "二十"};
    return number >= 1 && number <= std::ssize(kNumerals) ? kNumerals[number - 1] : "";
}

bool isRightEmail(std::string_view text) {
    constexpr size_t kShortest = 6;
    const size_t at = text.find('@');
    return text.size() >= kShortest && at != text.npos && at > 0 &&
           std::ranges::all_of(text.substr(0, at), isWordCharacter) && isRightDomain(text.substr(at + 1));
}

}  // namespace morvex
