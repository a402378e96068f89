/*
 * Computes each part's pose for a frame, carries it down from parent to child, and draws the
 * pictures. Poses start from the rest values, which the movement's tracks then alter.
 */
#include "engine/animation/rig.h"

#include "engine/graphics/draw_list.h"

namespace engine {
namespace {

double shaped(Rig::Ease ease, double t) {
    switch (ease) {
        case Rig::Ease::In: return t * t;
        case Rig::Ease::Out: return t * (2 - t);
        case Rig::Ease::Smooth: return t * t * (3 - 2 * t);
        case Rig::Ease::Hold: return 0;
        default: return t;
    }
}

// Before the first key and after the last, the nearest value holds. Between two keys the later
// one's ease applies: from 0 at frame 0 to 20 at frame 10 with `Out`, frame 5 gives 0.75 of the
// way, 15. The list must not be empty.
double valueAt(const std::vector<Rig::Key>& keys, double frame) {
    const auto next = std::ranges::upper_bound(keys, frame, {}, &Rig::Key::frame);
    if (next == keys.begin()) return next->value;
    const Rig::Key& last = next[-1];
    if (next == keys.end()) return last.value;
    return std::lerp(last.value, next->value, shaped(next->ease, (frame - last.frame) / (next->frame - last.frame)));
}

}  // namespace

void Rig::draw(DrawList& list, const Pen& pen, const Movement* movement, double frame) const {
    std::vector<std::array<double, kPropertyCount>> poses;
    poses.reserve(parts.size());
    for (const Part& part : parts) poses.push_back(part.rest);
    for (size_t i = 0; movement && i < movement->tracks.size(); ++i) {
        const auto& [part, property, keys] = movement->tracks[i];
        double& value = poses[part][property];
        // Position and rotation are offsets from rest, scale and opacity are factors: a rest x of
        // 40 with 5 gives 45, a rest scale of 2 with 1.5 gives 3.
        value = property < kScaleX ? value + valueAt(keys, frame) : value * valueAt(keys, frame);
    }

    std::vector<Pen> pens;
    pens.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& [x, y, rotation, scaleX, scaleY, opacity] = poses[i];
        // A parent comes earlier in `parts`, so its pen is ready.
        const Pen& outer = parts[i].parent < 0 ? pen : pens[parts[i].parent];
        pens.push_back(outer.transformed(Transform::of({x, y}, rotation, {scaleX, scaleY})).tinted(kWhite, opacity));
    }

    for (const size_t i : drawOrder) {
        const Part& part = parts[i];
        const Size size = part.frame.size();
        // The colour tints this picture alone, whereas opacity has already passed down through the
        // pens.
        Pen own = pens[i].tinted(part.color);
        own.additive = part.additive;
        list.draw(own, part.frame, {{-part.pivot.x * size.width, -part.pivot.y * size.height}, size});
    }
}

}  // namespace engine
