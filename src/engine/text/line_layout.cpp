/*
 * Breaks measured letters into lines greedily and records each line as a range of indexes into the
 * stored letters. The constructor walks the text: `endOfLine` finds how far a line can reach,
 * `keepCompany` may pull that end back, and `addLine` stores the range and grows the total size.
 * `place` in the header later reads those ranges, so the letters have to stay as they were when
 * the lines were made.
 */
#include "engine/text/line_layout.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {
namespace {

bool isInWord(char32_t character) {
    // The bound is tested first because `std::isalnum` is undefined for values beyond an unsigned
    // char.
    return character < 128 && std::isalnum(static_cast<int>(character));
}

constexpr std::u32string_view kClosing = U"，。、；：！？）》】”’…,.;:!?)%";

bool mayBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view kOpening = U"（《【“‘(";
    return !(isInWord(before) && isInWord(after)) && kClosing.find(after) == kClosing.npos &&
           kOpening.find(before) == kOpening.npos;
}

}  // namespace

LineLayout::LineLayout(std::vector<Letter> letters, double wrapWidth, double emptyLineHeight)
    : letters_(std::move(letters)) {
    size_t begin = 0;
    // Runs once even without letters, so empty text still has one line of `emptyLineHeight`. A
    // line feed at the very end adds no further line.
    do {
        const size_t end = keepCompany(begin, endOfLine(begin, wrapWidth), wrapWidth);
        addLine(begin, end, emptyLineHeight);
        // A line feed belongs to no line and is stepped over; after a wrap the next line starts at
        // `end` itself.
        begin = end + (end < letters_.size() && letters_[end].character == '\n');
    } while (begin < letters_.size());
}

size_t LineLayout::endOfLine(size_t begin, double wrapWidth) const {
    size_t end = begin;
    for (double width = 0; end < letters_.size() && letters_[end].character != '\n'; ++end) {
        width += letters_[end].advance;
        // The first letter is taken even if it is wider than the line; otherwise the line would be
        // empty and the constructor would never advance.
        if (wrapWidth <= 0 || width <= wrapWidth || end == begin) continue;
        // Where spaces part the text into items, as in a list of rewards, an item that does not fit goes down whole,
        // unless that would leave the line less than half full.
        double kept = width - letters_[end].advance;
        // `kept` is the width up to `cut`. With ten letters of 10 in a width of 100, cuts from 10
        // down to 5 are tried, and the line ends just after the last space among them.
        for (size_t cut = end; cut > begin + 1 && kept >= wrapWidth / 2; kept -= letters_[--cut].advance) {
            if (letters_[cut - 1].character == ' ') return cut;
        }
        for (size_t cut = end; cut > begin; --cut) {
            if (mayBreakBetween(letters_[cut - 1].character, letters_[cut].character)) return cut;
        }
        // No break is allowed anywhere in the line, as in one long word, so it is cut where the
        // width ends.
        break;
    }
    return end;
}

size_t LineLayout::keepCompany(size_t begin, size_t end, double wrapWidth) const {
    const auto endsParagraph = [&](size_t at) { return at == letters_.size() || letters_[at].character == '\n'; };
    if (endsParagraph(end)) return end;
    const size_t next = endOfLine(end, wrapWidth);
    if (!endsParagraph(next)) return end;
    // Closing punctuation does not count as company: a last line of one Chinese character and a
    // full stop still counts as one.
    const auto words = std::count_if(
        letters_.begin() + static_cast<std::ptrdiff_t>(end), letters_.begin() + static_cast<std::ptrdiff_t>(next),
        [](const Letter& letter) { return kClosing.find(letter.character) == kClosing.npos; });
    if (words > 1 || isInWord(letters_[end].character)) return end;
    // The last line would hold one character alone: it takes the one before with it, if this line keeps two.
    for (size_t cut = end - 1; cut > begin + 1; --cut) {
        // With five characters to a line, six Chinese ones become four and two instead of five and
        // one.
        if (mayBreakBetween(letters_[cut - 1].character, letters_[cut].character)) return cut;
    }
    return end;
}

void LineLayout::addLine(size_t begin, size_t end, double emptyLineHeight) {
    Size size{0, begin == end ? emptyLineHeight : 0};
    for (size_t i = begin; i < end; ++i) {
        size = {size.width + letters_[i].advance, std::max(size.height, letters_[i].lineHeight)};
    }
    lines_.push_back({begin, end, size});
    size_ = {std::max(size_.width, size.width), size_.height + size.height};
}

}  // namespace engine
