// A picture with a title that shows when it is pressed.
#pragma once

#include "engine/graphics/picture.h"
#include "engine/text/text_block.h"
#include "engine/ui/widget.h"

namespace engine {

/// Without a pressed picture it darkens under the finger; without a disabled one it is grey while not bright.
class Button : public Widget {
public:
    explicit Button(const std::string& normal = {}, const std::string& pressed = {}, const std::string& disabled = {});

    const std::string& image() const { return normal_.name(); }
    void setImages(const std::string& normal, const std::string& pressed = {}, const std::string& disabled = {});
    void setNineSlice(bool nineSlice) { nineSlice_ = nineSlice; }
    /// Grows a little while pressed.
    void setPressZoom(bool zooms) { zooms_ = zooms; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const TextStyle& titleStyle() const { return titleStyle_; }
    /// The title is always centred.
    void setTitleStyle(TextStyle style);
    std::string shownText() const override { return title_; }

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<Button>(*this); }
    void draw(DrawList& list, const Pen& pen) const override;

private:
    Picture normal_;
    Picture pressed_;
    Picture disabled_;
    bool nineSlice_ = false;
    bool zooms_ = false;
    std::string title_;
    TextStyle titleStyle_{.align = Align::Center, .verticalAlign = VerticalAlign::Center};
    TextBlock titleBlock_;
};

}  // namespace engine
