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

    void step() {
        if (!isArmed() || (gate && !*gate)) return;
        elapsed += kTicksPerStep;
        if (elapsed < period) return;
        // The remainder is kept, so a period that is no whole number of steps is right on average.
        elapsed = period > kTicksPerStep ? elapsed - period : 0;
        ended = !repeats;
        trap(callback);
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
    for (size_t i = 0, count = entries_.size(); i < count; ++i) entries_[i]->step();
    std::erase_if(entries_, [](const auto& entry) { return !entry->isArmed(); });
}

size_t Scheduler::armedCount() const {
    return std::ranges::count_if(entries_, [](const auto& entry) { return entry->isArmed(); });
}

}  // namespace engine
