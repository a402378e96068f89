// A jointed figure with named movements.
#pragma once

#include "engine/animation/rig_node.h"

namespace engine {

class Armature : public RigNode {
public:
    enum class MovementEvent { Start, Complete, LoopComplete };
    using MovementListener = std::function<void(MovementEvent, const std::string& movement)>;
    using FrameListener = std::function<void(const std::string& event)>;

    /// The armature of the file "animations/" + name + ".json", at rest. A missing one is a fault and shows nothing.
    explicit Armature(const std::string& name);
    static std::string fileOf(const std::string& name) { return "animations/" + name + ".json"; }

    const std::string& modelName() const { return modelName_; }
    bool hasMovement(const std::string& name) const;
    /// Starts the movement over, and reports `Start` before it returns. It loops as its file says, unless told.
    /// A movement that the armature lacks is a fault and changes nothing.
    void play(const std::string& name, std::optional<bool> loop = {});
    void playWithIndex(size_t index, std::optional<bool> loop = {});
    /// The movement that plays or played last; empty before the first.
    std::string currentMovement() const { return movement() ? movement()->name : ""; }

    void setMovementListener(MovementListener listener) { movementListener_ = std::move(listener); }
    void setFrameListener(FrameListener listener) { frameListener_ = std::move(listener); }

protected:
    void onFrame(int frame) override;
    void onEnd(bool looped) override { report(looped ? MovementEvent::LoopComplete : MovementEvent::Complete); }

private:
    void report(MovementEvent event) const;

    std::string modelName_;
    MovementListener movementListener_;
    FrameListener frameListener_;
};

}  // namespace engine
