// Text in the game's font, laid out and ready to draw.
#pragma once

#include <optional>
#include <string>

#include "engine/text/line_layout.h"

namespace engine {

class DrawList;
struct Pen;

struct TextStyle {
    int fontSize = 24;
    Color color = kWhite;
    std::optional<Color> outline;
    int outlineSize = 1;
    std::optional<Color> glow;
    bool shadow = false;
    Align align = Align::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
};

/// A stretch of text with a colour and size of its own.
struct TextSpan {
    std::string text;
    Color color = kWhite;
    int fontSize = 24;
};

class TextBlock {
public:
    TextBlock() = default;
    /// A `wrapWidth` of 0 never wraps. Invalid UTF-8 shows as replacement characters.
    TextBlock(const std::string& text, const TextStyle& style, double wrapWidth = 0);
    /// The spans give colour and size, the style everything else.
    TextBlock(const std::vector<TextSpan>& spans, const TextStyle& style, double wrapWidth = 0);

    Size size() const { return layout_.size(); }
    size_t lineCount() const { return layout_.lineCount(); }
    void draw(DrawList& list, const Pen& pen, const Rect& box) const;

private:
    void drawShapes(DrawList& list, const Pen& pen, const Rect& box, int widening, bool blurred,
                    std::optional<Color> color) const;

    TextStyle style_;
    LineLayout layout_;
};

}  // namespace engine
