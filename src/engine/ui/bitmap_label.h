// A text in a bitmap font.
#pragma once

#include "engine/text/line_layout.h"
#include "engine/ui/widget.h"

namespace engine {

struct Sheet;

/// As large as its text, unless it is given a size to wrap in. A character that the font lacks is a fault.
class BitmapLabel : public Widget {
public:
    explicit BitmapLabel(std::string fontFile, std::string text = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    /// Extra pixels after every character.
    void setSpacing(double spacing);
    void setAlign(Align align) { align_ = align; }
    std::string shownText() const override { return text_; }

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<BitmapLabel>(*this); }
    void onResize() override { layOut(); }
    void draw(DrawList& list, const Pen& pen) const override;

private:
    void layOut();

    std::string fontFile_;
    std::shared_ptr<const Sheet> font_;
    std::string text_;
    double spacing_ = 0;
    Align align_ = Align::Left;
    LineLayout layout_;
};

}  // namespace engine
