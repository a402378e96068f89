/*
 * Lays all spans out again as one block after an append or a resize, and takes the block's size as
 * its natural size.
 */
#include "engine/ui/rich_text.h"

namespace engine {

void RichText::append(TextSpan span) {
    spans_.push_back(std::move(span));
    layOut();
}

std::string RichText::shownText() const {
    std::string text;
    for (const TextSpan& span : spans_) text += span.text;
    return text;
}

void RichText::layOut() {
    block_ = TextBlock(spans_, style_, hasFixedSize() ? contentSize().width : 0);
    setNaturalSize(block_.size());
}

}  // namespace engine
