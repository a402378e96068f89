#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine {

struct Timer::Entry {
    Owner owner;
    const bool* gate;
    Ticks period;
    bool repeats;
    Scheduler::Callback callback;
    Ticks elapsed = 0;
    bool ended = false;

    bool isArmed() const { return !ended && owner.isAlive(); }

    /// Returns whether the timer is still armed after it.
    bool step() {
        if (!isArmed()) return false;
        if (gate && !*gate) return true;
        elapsed += kTicksPerStep;
        if (elapsed < period) return true;
        // The remainder is kept, so a period that is no whole number of steps is right on average.
        elapsed = period > kTicksPerStep ? elapsed - period : 0;
        ended = !repeats;
        trap(callback);
        return isArmed();
    }
};

void Timer::cancel() {
    if (const auto entry = entry_.lock()) entry->ended = true;
}

bool Timer::isArmed() const {
    const auto entry = entry_.lock();
    return entry && entry->isArmed();
}

Timer Scheduler::every(Owner owner, double seconds, Callback callback, const bool* gate) {
    return arm({std::move(owner), gate, toTicks(seconds), true, std::move(callback)});
}

Timer Scheduler::after(Owner owner, double seconds, Callback callback, const bool* gate) {
    return arm({std::move(owner), gate, toTicks(seconds), false, std::move(callback)});
}

Timer Scheduler::arm(Timer::Entry entry) {
    Timer timer;
    timer.entry_ = entries_.emplace_back(std::make_shared<Timer::Entry>(std::move(entry)));
    return timer;
}

void Scheduler::step() {
    now_ += kTicksPerStep;
    // A timer that ends after its own turn, from a later one's callback, goes at the next step.
    bool ended = false;
    for (size_t i = 0, count = entries_.size(); i < count; ++i) ended |= !entries_[i]->step();
    if (ended) std::erase_if(entries_, [](const auto& entry) { return !entry->isArmed(); });
}

size_t Scheduler::armedCount() const {
    return std::ranges::count_if(entries_, [](const auto& entry) { return entry->isArmed(); });
}

}  // namespace engine
