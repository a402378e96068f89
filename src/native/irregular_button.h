// A button in the shape of its picture.
#pragma once

#include <vector>

#include "engine/ui/button.h"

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
    int width_ = 0;
    int height_ = 0;
    /// Rows from the top.
    std::vector<bool> opaque_;
};

}  // namespace my
