/*
 * Plays a rig's movements by name or index and passes their start, end and frame events to two
 * listeners. The base class moves the play head and calls back through `onFrame` and `onEnd`.
 * Without a rig, the play calls do nothing.
 */
#include "engine/animation/armature.h"

#include "engine/animation/rig_cache.h"
#include "engine/director.h"

namespace engine {

Armature::Armature(const std::string& name) : RigNode(director().rigs().get(fileOf(name))), modelName_(name) {}

bool Armature::hasMovement(const std::string& name) const {
    return rig() && std::ranges::count(rig()->movements, name, &Rig::Movement::name) > 0;
}

void Armature::play(const std::string& name, std::optional<bool> loop) {
    if (!rig()) return;
    const auto& movements = rig()->movements;
    const auto found = std::ranges::find(movements, name, &Rig::Movement::name);
    // The fault is raised before anything is touched, so what was playing goes on.
    if (found == movements.end()) return reportFault(fmt::format("{}: no movement \"{}\"", fileOf(modelName_), name));
    playWithIndex(found - movements.begin(), loop);
}

void Armature::playWithIndex(size_t index, std::optional<bool> loop) {
    if (!rig()) return;
    if (index >= rig()->movements.size())
        return reportFault(fmt::format("{}: no movement {}", fileOf(modelName_), index));
    const Rig::Movement& movement = rig()->movements[index];
    setLoops(loop.value_or(movement.loops));
    begin(movement);
    // Only after `begin`, because `report` reads the name from the current movement, and the
    // listener may already start another.
    report(MovementEvent::Start);
}

void Armature::onFrame(int frame) {
    const unsigned before = generation();
    for (const Rig::Event& event : movement()->events) {
        // Once a listener has started or stopped a movement, the remaining events of this frame
        // belong to the old one and are dropped.
        if (event.frame != frame || generation() != before || !isAlive()) continue;
        if (const FrameListener listener = frameListener_) listener(event.name);
    }
}

void Armature::report(MovementEvent event) const {
    // A copy, since the listener may replace itself.
    if (const MovementListener listener = movementListener_) listener(event, movement()->name);
}

}  // namespace engine
