/*
 * Draws one of three pictures with a centred title over it, chosen anew at each drawing from the
 * widget's bright and highlighted state. The title is laid out beforehand, whenever its text or
 * style changes.
 */
#include "engine/ui/button.h"

namespace engine {
namespace {

constexpr double kPressZoom = 1.08;
constexpr Color kPressShade{190, 190, 190};

}  // namespace

Button::Button(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    setTouchEnabled(true);
    setImages(normal, pressed, disabled);
}

void Button::setImages(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    normal_ = Picture(normal);
    pressed_ = Picture(pressed);
    disabled_ = Picture(disabled);
    // The normal picture alone sets the size; the other two are drawn into the same rectangle.
    setNaturalSize(normal_.size());
}

void Button::setTitle(std::string title) {
    title_ = std::move(title);
    titleBlock_ = TextBlock(title_, titleStyle_);
}

void Button::setTitleStyle(TextStyle style) {
    style.align = Align::Center;
    style.verticalAlign = VerticalAlign::Center;
    titleStyle_ = style;
    // The block holds the style it was made with, so the title is laid out again.
    setTitle(title_);
}

void Button::draw(DrawList& list, const Pen& pen) const {
    Pen own = pen;
    const Picture* picture = &normal_;
    // Being not bright wins over being pressed: such a button neither zooms nor darkens.
    if (!isBright()) {
        own.grey = !disabled_;
        if (disabled_) picture = &disabled_;
    } else if (isHighlighted()) {
        const Vec2 middle = contentRect().center();
        // Scales about the middle instead of the origin, so a button 100 wide grows by 4 on either
        // side.
        if (zooms_) own = own.transformed(Transform::of(middle, 0, {kPressZoom, kPressZoom}).moved(-middle));
        if (pressed_) {
            picture = &pressed_;
        } else {
            own = own.tinted(kPressShade);
        }
    }
    picture->draw(list, own, contentRect(), nineSlice_);
    // Uses the same pen as the picture, so the title zooms and darkens with it.
    titleBlock_.draw(list, own, contentRect());
}

}  // namespace engine
