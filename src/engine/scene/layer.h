// Nodes that cover the whole window.
#pragma once

#include "engine/scene/node.h"

namespace engine {

class Layer : public Node {
public:
    Layer() { setNaturalSize(kDesignSize); }

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<Layer>(*this); }
};

/// The root of what the director shows.
class Scene : public Layer {};

/// A layer filled with its colour. Its children are neither tinted nor faded with it.
class LayerColor : public Layer {
public:
    explicit LayerColor(Color color, double opacity = 255);

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<LayerColor>(*this); }
    void draw(DrawList& list, const Pen& pen) const override;
};

}  // namespace engine
