/*
 * Keeps text, style and wrap width, and builds a new `TextBlock` from all three whenever one
 * changes.
 */
#include "engine/ui/label.h"

namespace engine {

Label::Label(std::string text, const TextStyle& style) : text_(std::move(text)), style_(style) {
    layOut();
}

void Label::setText(std::string text) {
    // Setting the same text again costs no new layout.
    if (text == text_) return;
    text_ = std::move(text);
    layOut();
}

void Label::setStyle(const TextStyle& style) {
    style_ = style;
    layOut();
}

void Label::setTextColor(Color color) {
    style_.color = color;
    layOut();
}

void Label::setFontSize(int size) {
    style_.fontSize = size;
    layOut();
}

void Label::setWrapWidth(double width) {
    wrapWidth_ = width;
    layOut();
}

void Label::layOut() {
    block_ = TextBlock(text_, style_, wrapWidth_);
    // A wrapping label is as wide as its wrap width even if the text is shorter, which leaves room
    // for alignment.
    setNaturalSize({wrapWidth_ > 0 ? wrapWidth_ : block_.size().width, block_.size().height});
}

}  // namespace engine
