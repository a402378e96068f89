// Dims the whole window and takes every touch.
#pragma once

#include "engine/scene/layer.h"

namespace morvex {

class MaskLayer : public engine::Layer {
public:
    MaskLayer();

    /// From here on, the end of a touch removes the layer.
    void enableTouchRemove() { _touchRemove = true; }

private:
    bool _touchRemove = false;
};

}  // namespace morvex
