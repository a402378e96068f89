/*
 * Plays the first movement of a rig as a strip of frames, posed at its start until `start` begins
 * it.
 */
#include "engine/animation/frame_animation.h"

#include "engine/animation/rig_cache.h"
#include "engine/director.h"

namespace engine {

FrameAnimation::FrameAnimation(const std::string& file) : FrameAnimation(director().rigs().get(file)) {}

FrameAnimation::FrameAnimation(std::shared_ptr<const Rig> asset) : RigNode(std::move(asset)) {
    if (rig()) pose(rig()->movements.front());
}

void FrameAnimation::start() {
    if (movement()) begin(*movement());
}

void FrameAnimation::startLooping() {
    setLooped(true);
    start();
}

void FrameAnimation::onFrame(int frame) {
    // The base counts from 0 up to the length itself: of 10 frames, calls 0 to 9 become 1 to 10,
    // and call 10 is dropped.
    if (const auto listener = listener_; listener && frame < frameCount()) listener(frame + 1);
}

}  // namespace engine
