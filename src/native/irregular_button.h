// A button in the shape of its picture.
#pragma once

#include <memory>

#include "engine/ui/button.h"

namespace engine {
struct HitMask;
}

namespace my {

/// Takes only the touches on opaque pixels; the others reach what lies beneath.
class IrregularButton : public engine::Button {
public:
    /// A picture file, not a sheet frame.
    explicit IrregularButton(const std::string& file);

    bool hitTest(engine::Vec2 world) const override;

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<IrregularButton>(*this); }

private:
    /// Shared by every button of that picture.
    std::shared_ptr<const engine::HitMask> mask_;
};

}  // namespace my
