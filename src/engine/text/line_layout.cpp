#include "engine/text/line_layout.h"

#include <cctype>
#include <string_view>

namespace engine {
namespace {

bool isInWord(char32_t character) {
    return character < 128 && std::isalnum(static_cast<int>(character));
}

bool mayBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view kClosing = U"，。、；：！？）》】”’…,.;:!?)%";
    constexpr std::u32string_view kOpening = U"（《【“‘(";
    return !(isInWord(before) && isInWord(after)) && kClosing.find(after) == kClosing.npos &&
           kOpening.find(before) == kOpening.npos;
}

}  // namespace

LineLayout::LineLayout(std::vector<Letter> letters, double wrapWidth, double emptyLineHeight)
    : letters_(std::move(letters)) {
    size_t begin = 0;
    do {
        const size_t end = endOfLine(begin, wrapWidth);
        addLine(begin, end, emptyLineHeight);
        begin = end + (end < letters_.size() && letters_[end].character == '\n');
    } while (begin < letters_.size());
}

size_t LineLayout::endOfLine(size_t begin, double wrapWidth) const {
    size_t end = begin;
    for (double width = 0; end < letters_.size() && letters_[end].character != '\n'; ++end) {
        width += letters_[end].advance;
        if (wrapWidth <= 0 || width <= wrapWidth || end == begin) continue;
        for (size_t cut = end; cut > begin; --cut) {
            if (mayBreakBetween(letters_[cut - 1].character, letters_[cut].character)) return cut;
        }
        break;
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
