// What armatures and frame animations share: a rig and a play head.
#pragma once

#include "engine/animation/rig.h"
#include "engine/scene/node.h"

namespace engine {

/// Its own coordinates are the rig's, its content is the rig's bounds, and its default anchor is the rig's origin.
/// Like any timer of a node, it plays only while the node is in the running scene and not paused.
class RigNode : public Node {
public:
    double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }
    bool isPlaying() const { return timer_.isArmed(); }
    /// Stops in the current pose, without an event.
    void stop();
    /// Holds the pose without touching the node's actions and timers, until `resumeMovement` or the next movement.
    void pauseMovement() { held_ = true; }
    void resumeMovement() { held_ = false; }
    bool isMovementPaused() const { return held_; }
    /// Plays `steps` steps at once, where a node that had begun that much earlier would stand now.
    void advance(int steps);

protected:
    /// Without a rig the node shows nothing.
    explicit RigNode(std::shared_ptr<const Rig> rig);

    const Rig* rig() const { return rig_.get(); }
    const Rig::Movement* movement() const { return movement_; }
    /// Shows the movement's first pose, without playing it.
    void pose(const Rig::Movement& movement);
    void begin(const Rig::Movement& movement);
    void setLoops(bool loops) { loops_ = loops; }
    /// Changes with every `begin` and `stop`, which a listener may call at any time.
    unsigned generation() const { return generation_; }

    /// Called once for every frame from 0 to the movement's count, however fast it plays.
    virtual void onFrame(int frame) = 0;
    virtual void onEnd(bool looped) = 0;
    void draw(DrawList& list, const Pen& pen) const override;

private:
    void step();

    std::shared_ptr<const Rig> rig_;
    const Rig::Movement* movement_ = nullptr;
    double speed_ = 1;
    bool loops_ = false;
    bool held_ = false;
    /// `kTicksPerSecond` to a frame.
    Ticks progress_ = 0;
    int nextFrame_ = 0;
    unsigned generation_ = 0;
    Timer timer_;
};

}  // namespace engine
