// A touch, and what listens to it.
#pragma once

#include <functional>

#include "engine/core/geometry.h"

namespace engine {

/// All points are in design pixels of the window.
struct Touch {
    Vec2 location;
    Vec2 previous;
    Vec2 start;

    Vec2 delta() const { return location - previous; }
    Vec2 travel() const { return location - start; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Listeners are asked in reverse drawing order. Only one that claims a touch in `began` hears the rest of it.
struct TouchListener {
    /// Whether a claimed touch is kept from everything beneath.
    bool swallows = true;
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
};

}  // namespace engine
