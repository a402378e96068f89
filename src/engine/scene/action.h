// Changes of a node over time.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"
#include "engine/core/scheduler.h"

namespace engine {

class Node;
struct ActionRun;

/// Only a description: one value can run on any number of nodes at once.
class Action {
public:
    /// Brings the node to its state after that much of the action's time. Time only moves forwards.
    using Player = std::function<void(Ticks elapsed)>;
    using Starter = std::function<Player(ActionRun&)>;

    Action(Ticks duration, Starter start, std::function<Action()> reverse = {})
        : duration_(std::min(duration, kForever)), start_(std::move(start)), reverse_(std::move(reverse)) {}

    Ticks duration() const { return duration_; }
    Player start(ActionRun& run) const { return start_(run); }
    /// The motion played backwards. Throws for an action that heads for a fixed value.
    Action reverse() const;

private:
    Ticks duration_;
    Starter start_;
    std::function<Action()> reverse_;
};

/// One action running on one node, owned by the timer that steps it.
struct ActionRun final : Scheduler::Task {
    ActionRun(Node& target, Action action) : node(target), action_(std::move(action)) {}

    void run() override;
    /// A call in a sequence may stop the action or remove the node; nothing after it must happen then.
    bool isStopped() const { return !timer.isArmed(); }

    Node& node;
    Timer timer;

private:
    Ticks elapsed_ = 0;
    Action::Player player_;
    Action action_;
};

/// The actions; all times are seconds. Moves that run at the same time add up.
namespace act {

Action moveBy(double seconds, Vec2 offset);
Action moveTo(double seconds, Vec2 position);
Action jumpBy(double seconds, Vec2 offset, double height, int jumps);
Action jumpTo(double seconds, Vec2 position, double height, int jumps);
/// A cubic curve; the points of `bezierBy` count from where the node starts.
Action bezierBy(double seconds, Vec2 control1, Vec2 control2, Vec2 end);
Action bezierTo(double seconds, Vec2 control1, Vec2 control2, Vec2 end);

Action scaleBy(double seconds, double factor);
Action scaleTo(double seconds, double scale);
Action scaleTo(double seconds, Vec2 scale);
Action rotateBy(double seconds, double degrees);
/// By the shorter way round.
Action rotateTo(double seconds, double degrees);
/// Turns the node about its vertical axis.
Action orbit(double seconds, double fromDegrees, double byDegrees);

Action fadeTo(double seconds, double opacity);
Action fadeIn(double seconds);
Action fadeOut(double seconds);
Action tintTo(double seconds, Color color);

Action delay(double seconds);
Action call(std::function<void()> callback);
/// Calls `apply` every step with the share of the time that has passed, and last with exactly 1.
Action tween(double seconds, std::function<void(double)> apply);
Action removeSelf();

Action sequence(std::vector<Action> actions);
/// All at once.
Action spawn(std::vector<Action> actions);
Action repeat(Action action, int times);
Action repeatForever(Action action);

Action easeIn(Action action, double rate);
Action easeOut(Action action, double rate);
Action easeInOut(Action action, double rate);
Action easeSineIn(Action action);
Action easeSineOut(Action action);
Action easeSineInOut(Action action);

}  // namespace act
}  // namespace engine
