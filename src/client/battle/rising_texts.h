// The numbers and status pictures that rise over the units, laid out afresh every frame so that none covers another,
// a name or a bar, and each unit's texts keep to their own lane.
#pragma once

#include <vector>

#include "client/battle/battle_types.h"
#include "engine/core/lifetime.h"

namespace engine {
class Node;
}

namespace morvex {

/// How a text rises. Its heights count from the top of the model, in the model's pixels, and its times are seconds.
struct Rise {
    double from, to;
    double wait, fade, move;
};

class RisingTexts {
public:
    /// Floats `node`, a child of the field's text layer, up from over the unit's head.
    void add(engine::Node& node, const BattleMember& unit, const Rise& rise);
    /// Advances every text by `seconds` and places it clear of `taken` (names and bars, on screen) and of the texts
    /// placed before it, the newest first. A text that finds no room below the top bar is hidden until it does.
    void arrange(double seconds, const std::vector<engine::Rect>& taken);

    /// Where the texts in sight stand, on screen.
    std::vector<engine::Rect> shown() const;
    size_t size() const { return texts_.size(); }

private:
    struct Text {
        engine::Weak<engine::Node> node;
        const BattleMember* unit;
        Rise rise;
        /// On screen: the bottom centre where it starts and where it would end, without its lane.
        Vec2 start, end;
        double lane = 0;
        double age = 0;
        /// On screen; it only ever rises.
        double lowest = 0;
        bool shown = false;
    };

    /// The offset of a unit's lane: the one that its texts in the air already keep to, or else the first that no
    /// other unit's texts keep to near it.
    double laneFor(const BattleMember& unit, const Text& text) const;
    engine::Size sizeOf(const Text& text) const;

    std::vector<Text> texts_;
};

}  // namespace morvex
