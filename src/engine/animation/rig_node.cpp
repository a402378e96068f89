/*
 * Moves a play head along a movement in fixed steps and calls a hook for each frame it reaches.
 * `begin` arms a timer that calls `step`, and `advance` calls the same `step` directly.
 */
#include "engine/animation/rig_node.h"

namespace engine {
namespace {

constexpr double kMaxSpeed = 100;

}  // namespace

RigNode::RigNode(std::shared_ptr<const Rig> rig) : rig_(std::move(rig)) {
    if (!rig_ || rig_->bounds.isEmpty()) return;
    const auto& [origin, size] = rig_->bounds;
    setContentOrigin(origin);
    setNaturalSize(size);
    // Bounds from (-50, -20) sized 100 by 80 give the anchor (0.5, 0.25), which is the rig's
    // origin.
    setAnchor({-origin.x / size.width, -origin.y / size.height});
}

void RigNode::pose(const Rig::Movement& movement) {
    movement_ = &movement;
    progress_ = 0;
    nextFrame_ = 0;
}

void RigNode::begin(const Rig::Movement& movement) {
    stop();
    pose(movement);
    held_ = false;
    timer_ = schedule(0, [this] { step(); });
}

void RigNode::stop() {
    ++generation_;
    timer_.cancel();
}

void RigNode::advance(int steps) {
    while (steps-- > 0 && isPlaying()) step();
}

void RigNode::step() {
    if (held_) return;
    progress_ += toTicks(std::min(speed_, kMaxSpeed) * rig_->fps * kStepSeconds);
    // A hook may stop or restart the movement; the changed generation then ends this loop before
    // it touches the new play head.
    const unsigned generation = generation_;
    const auto goesOn = [&] { return generation == generation_ && isAlive(); };
    while (goesOn() && !held_ && !isPaused() && nextFrame_ * kTicksPerSecond <= progress_) {
        const int frame = nextFrame_++;
        trap([&] { onFrame(frame); });
        if (!goesOn() || frame < movement_->frames) continue;

        const bool looped = loops_;
        if (looped) {
            // The surplus carries over: at 10.4 of 10 frames the next round starts at 0.4, and its
            // frame 0 is reported in this same step.
            progress_ -= frame * kTicksPerSecond;
            nextFrame_ = 0;
        } else {
            // Before `onEnd`, so that a movement begun there is not stopped.
            stop();
        }
        trap([&] { onEnd(looped); });
    }
}

void RigNode::draw(DrawList& list, const Pen& pen) const {
    if (rig_)
        rig_->draw(list, pen, movement_, movement_ ? std::min<double>(toSeconds(progress_), movement_->frames) : 0);
}

}  // namespace engine
