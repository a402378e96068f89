// An effect that plays through its frames: a ".gaf" file.
#pragma once

#include "engine/animation/rig_node.h"

namespace engine {

/// Shows its first frame until it is started, and its last when it has played once.
class FrameAnimation : public RigNode {
public:
    /// A file that cannot be loaded is a fault, and an animation without frames.
    explicit FrameAnimation(const std::string& file);
    explicit FrameAnimation(std::shared_ptr<const Rig> asset);

    /// From the first frame, which the next step reports.
    void start();
    void startLooping();
    void setLooped(bool looped) { setLoops(looped); }
    int frameCount() const { return movement() ? movement()->frames : 0; }

    /// The one listener for the frames, numbered 1 to `frameCount`. None is skipped at any speed.
    void setFrameListener(std::function<void(int frame)> listener) { listener_ = std::move(listener); }

protected:
    void onFrame(int frame) override;
    void onEnd(bool) override {}

private:
    std::function<void(int)> listener_;
};

}  // namespace engine
