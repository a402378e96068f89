#include "native/irregular_button.h"

#include "engine/director.h"
#include "engine/graphics/texture_cache.h"

namespace my {
namespace {

/// Soft shadows and glows stay below it.
constexpr int kOpaqueAlpha = 128;

}  // namespace

IrregularButton::IrregularButton(const std::string& file) : Button(file) {
    // A picture that did not load has been reported already, and has no size.
    if (contentRect().isEmpty()) return;
    mask_ = engine::director().textures().hitMask(file, kOpaqueAlpha);
}

bool IrregularButton::hitTest(engine::Vec2 world) const {
    if (!mask_ || contentRect().isEmpty() || !Button::hitTest(world)) return false;
    const engine::Vec2 local = toLocal(world);
    const int column = std::min<int>(local.x / contentSize().width * mask_->width, mask_->width - 1);
    const int row = std::min<int>((1 - local.y / contentSize().height) * mask_->height, mask_->height - 1);
    return mask_->at(column, row);
}

}  // namespace my
