/*
 * Draws the stencil node between beginning and applying the stencil, so that its shape limits the
 * children.
 */
#include "engine/scene/clipping_node.h"

#include "engine/scene/painter.h"

namespace engine {

void ClippingNode::restrictChildren(Painter& painter, const Pen& pen) const {
    painter.list().beginStencil();
    painter.paint(*stencil_, {.transform = pen.transform});
    painter.list().applyStencil(inverted_);
}

}  // namespace engine
