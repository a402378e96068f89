// Breaking characters into lines and placing them.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"

namespace engine {

enum class Align { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

struct Letter {
    char32_t character;
    double advance;
    double lineHeight;
    int fontSize = 0;
    Color color = kWhite;
};

class LineLayout {
public:
    LineLayout() = default;
    /// Breaks at line feeds, and wherever a line would pass `wrapWidth` (0: never). Latin words and numbers, and
    /// items that spaces part, stay whole where they can, no line starts with closing punctuation, and no paragraph
    /// ends on a line of one character.
    LineLayout(std::vector<Letter> letters, double wrapWidth, double emptyLineHeight);

    /// The widest line by the height of all.
    Size size() const { return size_; }
    size_t lineCount() const { return lines_.size(); }

    /// Calls `visit(letter, lowerLeft)` for every letter, with the text aligned in the box.
    template <class Visit>
    void place(const Rect& box, Align align, VerticalAlign verticalAlign, Visit visit) const {
        double y = box.top() - (box.size.height - size_.height) * static_cast<int>(verticalAlign) / 2;
        for (const Line& line : lines_) {
            y -= line.size.height;
            double x = box.left() + (box.size.width - line.size.width) * static_cast<int>(align) / 2;
            for (size_t i = line.begin; i < line.end; x += letters_[i++].advance) visit(letters_[i], Vec2{x, y});
        }
    }

private:
    struct Line {
        size_t begin, end;
        Size size;
    };

    size_t endOfLine(size_t begin, double wrapWidth) const;
    /// Where the line that would end at `end` ends instead, so that the next is not a paragraph's last character alone.
    size_t keepCompany(size_t begin, size_t end, double wrapWidth) const;
    void addLine(size_t begin, size_t end, double emptyLineHeight);

    std::vector<Letter> letters_;
    std::vector<Line> lines_;
    Size size_;
};

}  // namespace engine
