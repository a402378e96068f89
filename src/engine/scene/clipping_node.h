// Shows its children only inside a shape, or only outside it.
#pragma once

#include "engine/scene/node.h"

namespace engine {

/// The shape is what the stencil node draws at least half opaque. Clipping nodes do not nest.
class ClippingNode : public Node {
public:
    explicit ClippingNode(std::unique_ptr<Node> stencil, bool inverted = false)
        : stencil_(std::move(stencil)), inverted_(inverted) {}

    /// Placed in this node's coordinates.
    Node& stencil() { return *stencil_; }

protected:
    void restrictChildren(Painter& painter, const Pen& pen) const override;

private:
    std::unique_ptr<Node> stencil_;
    bool inverted_;
};

}  // namespace engine
