// A named picture as nodes show it.
#pragma once

#include <string>

#include "engine/graphics/draw_list.h"

namespace engine {

class Picture {
public:
    Picture() = default;
    /// A sheet frame or a picture file. One that cannot be had is reported as a fault and shows nothing;
    /// the empty name shows nothing without a fault.
    explicit Picture(std::string name);

    const std::string& name() const { return name_; }
    const SpriteFrame& frame() const { return frame_; }
    Size size() const { return frame_.size(); }
    explicit operator bool() const { return frame_.texture != nullptr; }

    void draw(DrawList& list, const Pen& pen, const Rect& target, bool nineSlice = false) const {
        if (!*this) return;
        if (nineSlice) {
            list.drawNineSlice(pen, frame_, target);
        } else {
            list.draw(pen, frame_, target);
        }
    }

private:
    std::string name_;
    SpriteFrame frame_;
};

}  // namespace engine
