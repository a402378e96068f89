// A text in the game's font.
#pragma once

#include "engine/text/text_block.h"
#include "engine/ui/widget.h"

namespace engine {

/// As large as its text, unless it is given a width to wrap in or a whole size to be aligned in.
class Label : public Widget {
public:
    explicit Label(std::string text = {}, const TextStyle& style = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    void setTextColor(Color color);
    void setFontSize(int size);
    /// Wraps at that width; the height follows the text.
    void setWrapWidth(double width);

    /// What the text itself covers, whatever size the label has.
    Size textSize() const { return block_.size(); }
    std::string shownText() const override { return text_; }

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<Label>(*this); }
    void onResize() override { setWrapWidth(contentSize().width); }
    void draw(DrawList& list, const Pen& pen) const override { block_.draw(list, pen, contentRect()); }

private:
    void layOut();

    std::string text_;
    TextStyle style_;
    double wrapWidth_ = 0;
    TextBlock block_;
};

}  // namespace engine
