/*
 * Draws the filled share of a picture by cutting the texture source and the target rectangle with
 * the same filledPart(), so the picture is cropped and not squeezed.
 */
#include "engine/scene/progress_sprite.h"

namespace engine {

Rect filledPart(const Rect& whole, double percent, FillFrom side) {
    Rect part = whole;
    if (side == FillFrom::Left || side == FillFrom::Right) {
        part.size.width *= percent / 100;
    } else {
        part.size.height *= percent / 100;
    }
    // The part moves to the far edge: 25 percent of a width of 200 that starts at x = 10 is 50
    // wide and starts at 160.
    if (side == FillFrom::Right) part.origin.x = whole.right() - part.size.width;
    if (side == FillFrom::Top) part.origin.y = whole.top() - part.size.height;
    return part;
}

ProgressSprite::ProgressSprite(const std::string& image, FillFrom side) : side_(side) {
    setAnchor(anchor::kCenter);
    setImage(image);
}

void ProgressSprite::setImage(const std::string& image) {
    picture_ = Picture(image);
    setNaturalSize(picture_.size());
}

void ProgressSprite::draw(DrawList& list, const Pen& pen) const {
    if (!picture_) return;
    const SpriteFrame& frame = picture_.frame();
    Rect source = filledPart(frame.source, percent_, side_);
    // Source rows 100 to 140 filled 25 percent from the bottom first give 100 to 110; mirrored
    // within the frame they become 130 to 140, the lowest rows of the picture.
    source.origin.y = frame.source.bottom() + frame.source.top() - source.top();  // Texture rows count downwards.
    list.draw(pen, frame.texture.get(), source, filledPart(contentRect(), percent_, side_));
}

}  // namespace engine
