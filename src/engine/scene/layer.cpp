/*
 * Gives a layer its colour and opacity, and fills its content rectangle with the pen it is handed.
 */
#include "engine/scene/layer.h"

#include "engine/graphics/draw_list.h"

namespace engine {

LayerColor::LayerColor(Color color, double opacity) {
    setColor(color);
    setOpacity(opacity);
    setCascading(false);
}

void LayerColor::draw(DrawList& list, const Pen& pen) const {
    list.fill(pen, contentRect());
}

}  // namespace engine
