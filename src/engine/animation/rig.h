// Pictures hinged on each other, and the movements that they make (docs/resources.md).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/graphics/texture.h"

namespace engine {

class DrawList;
class SpriteFrameCache;
struct Pen;
struct Sheet;

struct Rig {
    enum Property { kX, kY, kRotation, kScaleX, kScaleY, kOpacity, kPropertyCount };
    enum class Ease { Straight, In, Out, Smooth, Hold };

    struct Part {
        std::string name;
        /// An earlier part, or -1.
        int parent = -1;
        SpriteFrame frame;
        Vec2 pivot;
        std::array<double, kPropertyCount> rest;
        int z = 0;
        Color color;
        bool additive = false;
    };
    struct Key {
        double frame;
        double value;
        Ease ease;
    };
    struct Track {
        size_t part;
        Property property;
        std::vector<Key> keys;
    };
    struct Event {
        int frame;
        std::string name;
    };
    struct Movement {
        std::string name;
        int frames;
        bool loops;
        std::vector<Track> tracks;
        std::vector<Event> events;
    };

    /// Throws on anything that is not a whole rig.
    static Rig parse(std::string_view json, SpriteFrameCache& pictures);

    /// In the pose of a movement at a frame, or at rest without one.
    void draw(DrawList& list, const Pen& pen, const Movement* movement, double frame) const;

    int fps = 30;
    Rect bounds;
    std::vector<Part> parts;
    /// The parts with a picture, from back to front.
    std::vector<size_t> drawOrder;
    std::vector<Movement> movements;
    /// Held, so that other rigs of the same sheets need not read them again.
    std::vector<std::shared_ptr<const Sheet>> sheets;
};

}  // namespace engine
