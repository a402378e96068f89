// Timers on the fixed-step clock.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/time.h"

namespace engine {

/// Handle of a timer or a running action. Dropping the handle does not cancel it; losing its owner does.
class Timer {
public:
    Timer() = default;

    /// Harmless on a timer that has ended or was never armed, and safe inside the timer's own callback.
    void cancel();
    bool isArmed() const;

private:
    friend class Scheduler;
    struct Entry;
    std::weak_ptr<Entry> entry_;
};

/// Calls timers in the order in which they were armed, each at most once a step.
/// A timer armed during a step starts counting with the next one.
class Scheduler {
public:
    using Callback = std::function<void()>;

    /// While `*gate` is false the timer stands still. The flag must live as long as the owner.
    Timer every(Owner owner, double seconds, Callback callback, const bool* gate = nullptr);
    Timer after(Owner owner, double seconds, Callback callback, const bool* gate = nullptr);

    /// Advances the clock by one step of 1/60 s.
    void step();

    /// The frame clock: seconds of game time since the start.
    double now() const { return toSeconds(now_); }
    size_t armedCount() const;

private:
    Timer arm(Timer::Entry entry);

    std::vector<std::shared_ptr<Timer::Entry>> entries_;
    Ticks now_ = 0;
};

}  // namespace engine
