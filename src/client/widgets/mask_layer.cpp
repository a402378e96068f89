/*
 * Stretches a mask picture over the window and claims each touch as it begins.
 */
#include "client/widgets/mask_layer.h"

#include "client/widgets/factories.h"

namespace morvex {

MaskLayer::MaskLayer() {
    utils::addBackdrop(*this, "public/mask.png");
    addTouchListener({.began = [](const engine::Touch&) { return true; }});
}

}  // namespace morvex
