/*
 * Judges and draws lords' names. requireLordName first decodes the bytes with decodeUtf8, so that
 * characters rather than bytes are checked and counted. drawLordName joins a surname and two
 * syllables, at most four characters, which stays inside the limit.
 */
#include "localserver/rules/names.h"

#include <bit>

#include "localserver/rules/refusal.h"

namespace localserver {
namespace {

constexpr std::size_t kLongestName = 10;

constexpr std::array kSurnames = {"赵",   "孙",   "李",   "周",   "陈",   "沈",   "韩",   "杨",
                                  "秦",   "许",   "谢",   "苏",   "顾",   "萧",   "陆",   "叶",
                                  "欧阳", "司徒", "慕容", "上官", "皇甫", "公孙", "令狐", "长孙"};
constexpr std::array kFirstSyllables = {"子", "伯", "仲", "文", "元", "景", "云", "天",
                                        "怀", "承", "明", "清", "凌", "少", "思", "若"};
constexpr std::array kSecondSyllables = {"龙", "远", "昭", "岳", "川", "霄", "瑜", "风",
                                         "渊", "辰", "策", "衡", "兰", "月", "瑶", "霜"};

bool isAllowed(char32_t character) {
    const auto within = [&](char32_t first, char32_t last) { return character >= first && character <= last; };
    return within(U'\u4e00', U'\u9fff') || within(U'a', U'z') || within(U'A', U'Z') || within(U'0', U'9') ||
           character == U'_';
}

}  // namespace

std::optional<std::u32string> decodeUtf8(const std::string& text) {
    // The lowest code point that needs each byte length, so that overlong forms are refused: C0 80
    // decodes to 0, which is below 0x80.
    constexpr std::array<char32_t, 5> kLowestOfLength = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = text[at++];
        // 0 for ASCII, 2 to 4 for the lead byte of a longer character; 1 means a continuation byte
        // where a character should begin.
        const int length = std::countl_one(lead);
        if (length == 1 || length > 4) return std::nullopt;
        char32_t character = lead & (0x7f >> length);
        for (int i = 1; i < length; ++i) {
            // The string's final zero ends a character that is cut short.
            if ((text[at] & 0xc0) != 0x80) return std::nullopt;
            // Each further byte adds six bits: E8 B5 B5 gives 8, then 0x235, then 0x8d75.
            character = character << 6 | (text[at++] & 0x3f);
        }
        const bool isSurrogate = character >= 0xd800 && character <= 0xdfff;
        if (character < kLowestOfLength[length] || character > 0x10ffff || isSurrogate) return std::nullopt;
        characters.push_back(character);
    }
    return characters;
}

void requireLordName(const std::string& name) {
    const auto characters = decodeUtf8(name);
    // An empty name passes this check, since all_of holds for no characters, and is refused for
    // its length below.
    require(characters && std::ranges::all_of(*characters, isAllowed), "ROLE_NAME_INVALID");
    require(!characters->empty() && characters->size() <= kLongestName, "ROLE_NAME_LENGTH_INVALID");
}

std::string drawLordName(Dice& dice) {
    std::string name = dice.pick(kSurnames);
    name += dice.pick(kFirstSyllables);
    name += dice.pick(kSecondSyllables);
    return name;
}

}  // namespace localserver
