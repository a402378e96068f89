/*
 * Draws one picture cut to the filled share of the widget, whose natural size follows the picture.
 */
#include "engine/ui/loading_bar.h"

#include "engine/scene/progress_sprite.h"

namespace engine {

LoadingBar::LoadingBar(const std::string& image, double percent) {
    setImage(image);
    setPercent(percent);
}

void LoadingBar::setImage(const std::string& image) {
    picture_ = Picture(image);
    setNaturalSize(picture_.size());
}

void LoadingBar::draw(DrawList& list, const Pen& pen) const {
    if (!picture_) return;
    const SpriteFrame& frame = picture_.frame();
    const Rect filled = filledPart(contentRect(), percent_, FillFrom::Left);
    if (nineSlice_) return list.drawNineSlice(pen, frame, filled);
    // Picture and target are cut by the same share, so at 50 percent the left half shows
    // unsqueezed.
    list.draw(pen, frame.texture.get(), filledPart(frame.source, percent_, FillFrom::Left), filled);
}

}  // namespace engine
