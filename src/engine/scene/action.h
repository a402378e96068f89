// Changes of a node over time.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"
#include "engine/core/scheduler.h"

namespace engine {

class Node;
struct ActionRun;

/// Brings the node to its state after that much of the action's time. Time only moves forwards. What it keeps of its
/// own is held in place, when it is small as most are, so that a step reaches it without a further block of memory.
class Player {
public:
    Player() = default;
    template <class Play>
    requires(!std::same_as<std::decay_t<Play>, Player> && std::invocable<std::decay_t<Play>&, Ticks>)
        Player(Play&& play) {
        using Held = std::decay_t<Play>;
        if constexpr (sizeof(Held) <= sizeof(storage_) && alignof(Held) <= kHeldAlignment &&
                      std::is_nothrow_move_constructible_v<Held>) {
            new (storage_) Held(std::forward<Play>(play));
            play_ = [](std::byte* held, Ticks elapsed) { (*std::launder(reinterpret_cast<Held*>(held)))(elapsed); };
            move_ = [](std::byte* held, std::byte* to) {
                Held& from = *std::launder(reinterpret_cast<Held*>(held));
                if (to) new (to) Held(std::move(from));
                from.~Held();
            };
        } else {
            new (storage_) Held*(new Held(std::forward<Play>(play)));
            play_ = [](std::byte* held, Ticks elapsed) { (**std::launder(reinterpret_cast<Held**>(held)))(elapsed); };
            move_ = [](std::byte* held, std::byte* to) {
                Held* from = *std::launder(reinterpret_cast<Held**>(held));
                if (to) {
                    new (to) Held*(from);
                } else {
                    delete from;
                }
            };
        }
    }
    Player(Player&& other) noexcept { take(other); }
    Player& operator=(Player&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    ~Player() { reset(); }

    explicit operator bool() const { return play_ != nullptr; }
    void operator()(Ticks elapsed) const { play_(storage_, elapsed); }

private:
    void reset() {
        if (move_) move_(storage_, nullptr);
        play_ = nullptr;
        move_ = nullptr;
    }
    void take(Player& other) {
        if (other.move_) other.move_(other.storage_, storage_);
        play_ = std::exchange(other.play_, nullptr);
        move_ = std::exchange(other.move_, nullptr);
    }

    void (*play_)(std::byte*, Ticks) = nullptr;
    /// Moves what is held to the other storage, or only ends it when there is none.
    void (*move_)(std::byte*, std::byte*) = nullptr;
    /// Enough for what the actions keep, doubles and pointers, and no more, so that in a running action the step's
    /// bookkeeping and what the player keeps share two cache lines.
    static constexpr size_t kHeldAlignment = alignof(double);
    alignas(kHeldAlignment) mutable std::byte storage_[96];
};

/// Only a description: one value can run on any number of nodes at once.
class Action {
public:
    using Player = engine::Player;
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

/// One action running on one node, owned by the timer that steps it. Aligned to a cache line, so that what a step
/// reads, laid out first, takes two.
struct alignas(64) ActionRun final : Scheduler::Task {
    ActionRun(Node& target, Action action) : duration_(action.duration()), action_(std::move(action)), node(target) {}

    void run() override;
    /// A call in a sequence may stop the action or remove the node; nothing after it must happen then.
    bool isStopped() const { return !timer.isArmed(); }

private:
    // What a step reads comes first.
    Ticks elapsed_ = 0;
    /// The action's, beside what the step compares it with.
    Ticks duration_;
    Action::Player player_;
    Action action_;

public:
    Node& node;
    Timer timer;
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
