/*
 * Draws one picture over the widget's content, taking the natural size from it whenever the
 * picture is set.
 */
#include "engine/ui/image_view.h"

namespace engine {

void ImageView::setImage(const std::string& image) {
    picture_ = Picture(image);
    setNaturalSize(picture_.size());
}

void ImageView::draw(DrawList& list, const Pen& pen) const {
    Pen own = pen;
    own.grey = !isBright();
    picture_.draw(list, own, contentRect(), nineSlice_);
}

}  // namespace engine
