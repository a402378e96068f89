/*
 * Builds animations as `Action` values and plays them on nodes in whole ticks. An `Action` holds a
 * duration, a start function and perhaps a way to make its reverse; starting it yields a player
 * that is called with the time elapsed since then. `ActionRun` drives the outermost player, while
 * `sequence`, `spawn`, `repeat` and the easings drive the players of the actions inside them. Node
 * state is read at the start, not when the action is built, so one `Action` can be played many
 * times.
 */
#include "engine/scene/action.h"

#include "engine/scene/node.h"

namespace engine {

Action Action::reverse() const {
    // A group has a reverse function even if a member has none; the member then throws from here
    // as the group is reversed.
    if (!reverse_) throw Error("this action cannot be reversed");
    return reverse_();
}

void ActionRun::run() {
    // Held at the duration, so the last call gets exactly the end, however the duration divides
    // into steps.
    elapsed_ = std::min(elapsed_ + kTicksPerStep, duration_);
    const bool played = trap([this] {
        // The action starts with the first step, so it sees the node as it is then.
        if (!player_) player_ = action_.start(*this);
        player_(elapsed_);
    });
    // An action of no length gets one call, with 0, and is over.
    if (!played || elapsed_ == duration_) timer.cancel();
}

namespace act {
namespace {

using Apply = std::function<void(double)>;
using Curve = std::function<double(double)>;

double shareOf(Ticks elapsed, Ticks duration) {
    // Without the test an instant action would divide zero by zero; it goes straight to its end
    // state.
    return duration > 0 ? static_cast<double>(elapsed) / duration : 1;
}

/// `begin` looks at the node as the action starts and returns what to do at each share of the time. What it returns
/// is kept as it is, inside the player, so that a step reaches it without a further call through a `std::function`.
template <class Begin>
Action timed(double seconds, Begin begin, std::function<Action()> reverse = {}) {
    const Ticks duration = toTicks(seconds);
    const auto start = [=](ActionRun& run) -> Action::Player {
        return [duration, apply = begin(run.node)](Ticks elapsed) mutable { apply(shareOf(elapsed, duration)); };
    };
    return {duration, start, std::move(reverse)};
}

/// Follows the path that `plan` makes from the start, shifted by whatever else moves the node meanwhile.
template <class Plan>
Action follow(double seconds, Plan plan, std::function<Action()> reverse = {}) {
    const auto begin = [plan](Node& node) {
        return [&node, path = plan(node.position()), last = node.position(), shift = Vec2{}](double t) mutable {
            // If the last step left x at 10 and something else moved it to 13, the shift grows by
            // 3, and a path value of 20 then puts the node at 23. So two moves played together add
            // up.
            shift += node.position() - last;
            last = path(t) + shift;
            node.setPosition(last);
        };
    };
    return timed(seconds, begin, std::move(reverse));
}

/// `lerp` between two fixed points, with the tests that depend only on them made once: the same values, in fewer steps.
class Segment {
public:
    Segment(Vec2 from, Vec2 to)
        : from_(from),
          to_(to),
          crossesX_(crosses(from.x, to.x)),
          crossesY_(crosses(from.y, to.y)),
          risesX_(to.x > from.x),
          risesY_(to.y > from.y) {}

    Vec2 at(double t) const {
        return {along(from_.x, to_.x, t, crossesX_, risesX_), along(from_.y, to_.y, t, crossesY_, risesY_)};
    }

private:
    static bool crosses(double from, double to) { return (from <= 0 && to >= 0) || (from >= 0 && to <= 0); }
    /// Exact at both ends, and never beyond them.
    static double along(double from, double to, double t, bool crosses, bool rises) {
        // With ends on both sides of zero this sum needs no clamp: from -10 to 30, a share of 0.25
        // gives 7.5 - 7.5 = 0.
        if (crosses) return t * to + (1 - t) * from;
        if (t == 1) return to;
        const double x = from + t * (to - from);
        // Rounding could carry x past the end. Before t reaches 1 a rising value is held at or
        // below `to` and a falling one at or above it; past 1 the bounds swap.
        return (t > 1) == rises ? (to < x ? x : to) : (to > x ? x : to);
    }

    Vec2 from_, to_;
    bool crossesX_, crossesY_, risesX_, risesY_;
};

auto line(Vec2 start, Vec2 end) {
    return [segment = Segment(start, end)](double t) { return segment.at(t); };
}

auto hops(Vec2 start, Vec2 end, double height, int jumps) {
    return [segment = Segment(start, end), height, jumps](double t) {
        if (jumps == 0) return segment.at(t);
        const double hop = std::fmod(t * jumps, 1.0);
        // A parabola with its peak at half a hop. With two jumps, t = 0.25 gives hop = 0.5 and
        // thus the full height; at t = 1 hop is 0 and the node lands on the end.
        return segment.at(t) + Vec2{0, 4 * height * hop * (1 - hop)};
    };
}

auto bezier(Vec2 start, Vec2 control1, Vec2 control2, Vec2 end) {
    return [=](double t) {
        const double s = 1 - t;
        // The four weights add up to 1 at every t. At 0 only `start` counts, at 1 only `end`.
        return start * (s * s * s) + control1 * (3 * s * s * t) + control2 * (3 * s * t * t) + end * (t * t * t);
    };
}

auto scaling(Node& node, Vec2 to) {
    return [&node, from = node.scale(), to](double t) { node.setScale(lerp(from, to, t)); };
}

auto rotating(Node& node, double by) {
    return [&node, from = node.rotation(), by](double t) { node.setRotation(from + by * t); };
}

Action fade(double seconds, double opacity, std::function<Action()> reverse) {
    const auto begin = [opacity](Node& node) {
        return [&node, from = node.opacity(), opacity](double t) { node.setOpacity(std::lerp(from, opacity, t)); };
    };
    return timed(seconds, begin, std::move(reverse));
}

/// Plays `count` actions one after the other; time left over from one goes to the next.
Action::Player playInTurn(ActionRun& run, Ticks count, std::function<const Action&(Ticks)> actionAt) {
    // These captured values carry over from call to call: which action is playing, when it began,
    // and its player.
    return [&run, count, actionAt, index = Ticks{0}, begun = Ticks{0}, player = Action::Player()](Ticks now) mutable {
        // A callback may stop the run, so this is asked before each action and nothing further
        // starts.
        for (; index < count && !run.isStopped(); ++index) {
            const Action& action = actionAt(index);
            if (!player) player = action.start(run);
            // With lengths 3 and 5 and `now` at 4, the first action gets 3, its exact end; then
            // the second starts and gets 1. Finishing the first before starting the second lets
            // the second see the final state.
            player(std::min(now - begun, action.duration()));
            if (now - begun < action.duration()) return;
            begun += action.duration();
            // An empty player makes the next round call `start` again, even when the action is the
            // same one.
            player = {};
        }
    };
}

Action repeated(Action action, Ticks times, Ticks duration, std::function<Action()> reverse) {
    const auto start = [action, times](ActionRun& run) {
        return playInTurn(run, times, [action](Ticks) -> const Action& { return action; });
    };
    return {duration, start, std::move(reverse)};
}

std::vector<Action> reversed(const std::vector<Action>& actions) {
    std::vector<Action> result;
    // The last action comes first, and each is reversed itself. Throws if one of them cannot be.
    for (auto action = actions.rbegin(); action != actions.rend(); ++action) result.push_back(action->reverse());
    return result;
}

Action eased(Action action, Curve curve) {
    const Ticks duration = action.duration();
    const auto start = [=](ActionRun& run) -> Action::Player {
        return [duration, curve, player = action.start(run)](Ticks elapsed) {
            // The curve bends time, not the result: with a duration of 100 and a squaring curve,
            // tick 50 becomes 25. The end is passed on unbent, so rounding in the curve cannot
            // miss it.
            player(elapsed >= duration ? duration : std::llround(curve(shareOf(elapsed, duration)) * duration));
        };
    };
    // The mirrored curve retraces the forward motion. For squaring, the reverse at 0.25 has gone
    // 0.4375 of the way back and so stands at 0.5625, where the forward action was at 0.75.
    return {duration, start, [=] { return eased(action.reverse(), [curve](double t) { return 1 - curve(1 - t); }); }};
}

}  // namespace

Action moveBy(double seconds, Vec2 offset) {
    return follow(
        seconds, [=](Vec2 start) { return line(start, start + offset); }, [=] { return moveBy(seconds, -offset); });
}

Action moveTo(double seconds, Vec2 position) {
    // No reverse is given, since the starting point is known only once the action plays.
    return follow(seconds, [=](Vec2 start) { return line(start, position); });
}

Action jumpBy(double seconds, Vec2 offset, double height, int jumps) {
    return follow(
        seconds, [=](Vec2 start) { return hops(start, start + offset, height, jumps); },
        [=] { return jumpBy(seconds, -offset, height, jumps); });
}

Action jumpTo(double seconds, Vec2 position, double height, int jumps) {
    return follow(seconds, [=](Vec2 start) { return hops(start, position, height, jumps); });
}

Action bezierBy(double seconds, Vec2 control1, Vec2 control2, Vec2 end) {
    return follow(
        seconds, [=](Vec2 start) { return bezier(start, start + control1, start + control2, start + end); },
        [=] { return bezierBy(seconds, control2 - end, control1 - end, -end); });
}

Action bezierTo(double seconds, Vec2 control1, Vec2 control2, Vec2 end) {
    return follow(seconds, [=](Vec2 start) { return bezier(start, control1, control2, end); });
}

Action scaleBy(double seconds, double factor) {
    return timed(
        seconds, [=](Node& node) { return scaling(node, node.scale() * factor); },
        [=] { return scaleBy(seconds, 1 / factor); });
}

Action scaleTo(double seconds, double scale) {
    return scaleTo(seconds, Vec2{scale, scale});
}

Action scaleTo(double seconds, Vec2 scale) {
    return timed(seconds, [=](Node& node) { return scaling(node, scale); });
}

Action rotateBy(double seconds, double degrees) {
    return timed(
        seconds, [=](Node& node) { return rotating(node, degrees); }, [=] { return rotateBy(seconds, -degrees); });
}

Action rotateTo(double seconds, double degrees) {
    // `remainder` gives a turn between -180 and 180 degrees, the shorter way round. From 350 to 10
    // the difference of -340 becomes 20, and the node ends at 370.
    return timed(seconds, [=](Node& node) { return rotating(node, std::remainder(degrees - node.rotation(), 360)); });
}

Action orbit(double seconds, double fromDegrees, double byDegrees) {
    return timed(
        seconds,
        [=](Node& node) -> Apply { return [=, &node](double t) { node.setTurn(fromDegrees + byDegrees * t); }; },
        [=] { return orbit(seconds, fromDegrees + byDegrees, -byDegrees); });
}

Action fadeTo(double seconds, double opacity) {
    return fade(seconds, opacity, {});
}

Action fadeIn(double seconds) {
    return fade(seconds, 255, [=] { return fadeOut(seconds); });
}

Action fadeOut(double seconds) {
    return fade(seconds, 0, [=] { return fadeIn(seconds); });
}

Action tintTo(double seconds, Color color) {
    return timed(seconds, [color](Node& node) -> Apply {
        return [&node, from = node.color(), color](double t) {
            const auto mix = [t](double a, double b) { return std::uint8_t(std::lround(std::lerp(a, b, t))); };
            node.setColor({mix(from.r, color.r), mix(from.g, color.g), mix(from.b, color.b)});
        };
    });
}

Action delay(double seconds) {
    return tween(seconds, [](double) {});
}

Action call(std::function<void()> callback) {
    // With no length the callback runs once per play. The reverse runs it too, because only the
    // unused share changes.
    return tween(0, [callback = std::move(callback)](double) { callback(); });
}

Action tween(double seconds, std::function<void(double)> apply) {
    // The reverse feeds the same function the shares from 1 down to 0.
    return timed(
        seconds, [apply](Node&) { return apply; }, [=] { return tween(seconds, [apply](double t) { apply(1 - t); }); });
}

Action removeSelf() {
    return timed(0, [](Node& node) -> Apply { return [&node](double) { node.removeFromParent(); }; });
}

Action sequence(std::vector<Action> actions) {
    Ticks duration = 0;
    // Must come before the list is moved away below.
    for (const Action& action : actions) duration += action.duration();
    // Copies of the action and its running players share this one list, which keeps the references
    // handed to `playInTurn` valid.
    const auto shared = std::make_shared<const std::vector<Action>>(std::move(actions));
    const auto start = [shared](ActionRun& run) {
        return playInTurn(run, shared->size(), [shared](Ticks index) -> const Action& { return (*shared)[index]; });
    };
    return {duration, start, [shared] { return sequence(reversed(*shared)); }};
}

Action spawn(std::vector<Action> actions) {
    Ticks duration = 0;
    for (const Action& action : actions) duration = std::max(duration, action.duration());
    const auto shared = std::make_shared<const std::vector<Action>>(std::move(actions));
    const auto start = [shared](ActionRun& run) -> Action::Player {
        std::vector<Action::Player> players;
        // All players are made before the first one moves, so each sees the node in the same
        // starting state.
        for (const Action& action : *shared) players.push_back(action.start(run));
        return [&run, shared, players = std::move(players)](Ticks elapsed) mutable {
            for (size_t i = 0; i < players.size() && !run.isStopped(); ++i) {
                const Ticks length = (*shared)[i].duration();
                if (players[i]) players[i](std::min(elapsed, length));
                // Dropping a finished player gives it exactly one call at its end; otherwise a
                // `call` beside a longer action would run at every step.
                if (elapsed >= length) players[i] = {};
            }
        };
    };
    return {duration, start, [shared] { return spawn(reversed(*shared)); }};
}

Action repeat(Action action, int times) {
    const Ticks duration = toTicks(toSeconds(action.duration()) * times);
    // The reverse is built from the original action, so its rounds play backwards with the same
    // count.
    return repeated(action, times, duration, [=] { return repeat(action.reverse(), times); });
}

Action repeatForever(Action action) {
    // A round that takes no time would never let the step end.
    if (action.duration() == 0) action = sequence({action, delay(kStepSeconds)});
    // The reverse of a padded action already has a length, so it is not padded again.
    return repeated(action, kForever, kForever, [=] { return repeatForever(action.reverse()); });
}

Action easeIn(Action action, double rate) {
    return eased(std::move(action), [rate](double t) { return std::pow(t, rate); });
}

Action easeOut(Action action, double rate) {
    // With a rate of 2, half the time covers 1 - 0.25 = 0.75 of the way.
    return eased(std::move(action), [rate](double t) { return 1 - std::pow(1 - t, rate); });
}

Action easeInOut(Action action, double rate) {
    return eased(std::move(action),
                 [rate](double t) { return t < 0.5 ? std::pow(2 * t, rate) / 2 : 1 - std::pow(2 - 2 * t, rate) / 2; });
}

Action easeSineIn(Action action) {
    // A quarter of a cosine wave: halfway through the time it has covered about 0.29 of the way.
    return eased(std::move(action), [](double t) { return 1 - std::cos(toRadians(90 * t)); });
}

Action easeSineOut(Action action) {
    return eased(std::move(action), [](double t) { return std::sin(toRadians(90 * t)); });
}

Action easeSineInOut(Action action) {
    // Half a cosine wave, slow at both ends and exactly 0.5 in the middle.
    return eased(std::move(action), [](double t) { return (1 - std::cos(toRadians(180 * t))) / 2; });
}

}  // namespace act
}  // namespace engine
