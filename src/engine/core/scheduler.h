// Timers on the fixed-step clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/time.h"

namespace engine {

struct TimerTable;

/// Handle of a timer or a running action. Dropping the handle does not cancel it; losing its owner does.
class Timer {
public:
    Timer() = default;

    /// Harmless on a timer that has ended or was never armed, and safe inside the timer's own callback.
    void cancel();
    bool isArmed() const;

private:
    friend struct TimerTable;
    std::weak_ptr<TimerTable> table_;
    std::uint64_t id_ = 0;
    /// Where the timer stood when it was last looked up; the timers before it only ever close up.
    mutable std::uint32_t place_ = 0;
};

/// Calls timers in the order in which they were armed, each at most once a step.
/// A timer armed during a step starts counting with the next one.
class Scheduler {
public:
    using Callback = std::function<void()>;

    /// Work that a timer owns and does at each of its turns; for a caller that keeps its state in one block.
    class Task {
    public:
        virtual ~Task() = default;
        virtual void run() = 0;
    };

    Scheduler();
    Scheduler(Scheduler&&) noexcept = default;
    Scheduler& operator=(Scheduler&&) noexcept = default;

    /// While `*gate` is false the timer stands still. The flag must live as long as the owner.
    Timer every(Owner owner, double seconds, Callback callback, const bool* gate = nullptr);
    Timer after(Owner owner, double seconds, Callback callback, const bool* gate = nullptr);
    Timer every(Owner owner, double seconds, std::unique_ptr<Task> task, const bool* gate = nullptr);

    /// Advances the clock by one step of 1/60 s.
    void step();

    /// The frame clock: seconds of game time since the start.
    double now() const { return toSeconds(now_); }
    size_t armedCount() const;

private:
    std::shared_ptr<TimerTable> table_;
    Ticks now_ = 0;
};

}  // namespace engine
