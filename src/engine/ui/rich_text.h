// A text whose stretches differ in colour and size.
#pragma once

#include "engine/text/text_block.h"
#include "engine/ui/widget.h"

namespace engine {

/// As large as its text, unless it is given a size to wrap in.
class RichText : public Widget {
public:
    /// The style gives outline and alignment.
    explicit RichText(const TextStyle& style = {}) : style_(style) {}

    void append(TextSpan span);
    const std::vector<TextSpan>& spans() const { return spans_; }
    std::string shownText() const override;

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<RichText>(*this); }
    void onResize() override { layOut(); }
    void draw(DrawList& list, const Pen& pen) const override { block_.draw(list, pen, contentRect()); }

private:
    void layOut();

    TextStyle style_;
    std::vector<TextSpan> spans_;
    TextBlock block_;
};

}  // namespace engine
