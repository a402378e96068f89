#include "native/irregular_button.h"

#include "engine/director.h"
#include "engine/graphics/image.h"
#include "engine/io/file_utils.h"

namespace my {
namespace {

/// Soft shadows and glows stay below it.
constexpr int kOpaqueAlpha = 128;

}  // namespace

IrregularButton::IrregularButton(const std::string& file) : Button(file) {
    // A picture that did not load has been reported already, and has no size.
    if (contentRect().isEmpty()) return;
    const auto image = engine::Image::decodePng(engine::director().files().read(file));
    width_ = image.width;
    height_ = image.height;
    opaque_.reserve(image.pixels.size());
    for (const engine::Pixel pixel : image.pixels) opaque_.push_back(pixel.a >= kOpaqueAlpha);
}

bool IrregularButton::hitTest(engine::Vec2 world) const {
    if (opaque_.empty() || contentRect().isEmpty() || !Button::hitTest(world)) return false;
    const engine::Vec2 local = toLocal(world);
    const int column = std::min<int>(local.x / contentSize().width * width_, width_ - 1);
    const int row = std::min<int>((1 - local.y / contentSize().height) * height_, height_ - 1);
    return opaque_[static_cast<size_t>(row) * width_ + column];
}

}  // namespace my
