/*
 * Draws a colour fill and then a picture over the whole content of a container.
 */
#include "engine/ui/layout.h"

namespace engine {

Layout::Layout(Size size, const std::string& backgroundImage) : background_(backgroundImage) {
    setAnchor(anchor::kBottomLeft);
    setContentSize(size);
}

void Layout::setBackgroundImage(const std::string& image, bool nineSlice) {
    background_ = Picture(image);
    nineSlice_ = nineSlice;
}

void Layout::setBackgroundColor(Color color, double opacity) {
    fill_ = color;
    fillOpacity_ = opacity;
}

void Layout::draw(DrawList& list, const Pen& pen) const {
    // The opacity runs from 0 to 255 and is scaled to 0 to 1 here; it starts at 0, so a layout
    // without a background colour shows no fill.
    list.fill(pen.tinted(fill_, fillOpacity_ / 255), contentRect());
    background_.draw(list, pen, contentRect(), nineSlice_);
}

}  // namespace engine
