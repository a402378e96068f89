// Dims the whole window and takes every touch.
#pragma once

#include "engine/scene/layer.h"

namespace morvex {

/// An overlay, no screen: what it covers waits beneath it, and whoever shows it takes it away.
class MaskLayer : public engine::Layer {
public:
    MaskLayer();
};

}  // namespace morvex
