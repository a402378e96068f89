#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine {

/// The timers by value, in the order in which they were armed, so that a step walks them through memory in order.
struct TimerTable {
    /// What a step reads comes first, within one cache line.
    struct Entry {
        Owner owner;
        const bool* gate;
        std::unique_ptr<Scheduler::Task> task;
        Ticks period;
        Ticks elapsed = 0;
        bool repeats;
        bool ended = false;
        std::uint64_t id = 0;
        Scheduler::Callback callback;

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
            if (task) {
                trap([this] { task->run(); });
            } else {
                trap(callback);
            }
            return isArmed();
        }
    };

    Entry* find(const Timer& timer) {
        if (timer.place_ < entries.size() && entries[timer.place_].id == timer.id_) return &entries[timer.place_];
        for (std::vector<Entry>* list : {&entries, &arriving}) {
            const auto found = std::ranges::lower_bound(*list, timer.id_, {}, &Entry::id);
            if (found == list->end() || found->id != timer.id_) continue;
            if (list == &entries) timer.place_ = static_cast<std::uint32_t>(found - list->begin());
            return &*found;
        }
        return nullptr;
    }

    Timer arm(const std::shared_ptr<TimerTable>& self, Entry entry) {
        Timer timer;
        timer.table_ = self;
        timer.id_ = entry.id = ++lastId;
        std::vector<Entry>& list = stepping ? arriving : entries;
        timer.place_ = stepping ? 0 : static_cast<std::uint32_t>(list.size());
        list.push_back(std::move(entry));
        return timer;
    }

    /// Closes up over the timers that are no longer armed, keeping the order of the rest.
    void sweep() {
        auto kept = entries.begin();
        for (Entry& entry : entries) {
            if (!entry.isArmed()) {
                gone.push_back(std::move(entry));
                continue;
            }
            if (&*kept != &entry) *kept = std::move(entry);
            ++kept;
        }
        entries.erase(kept, entries.end());
        // Letting go of a callback may cancel or arm other timers, so that waits until the table is whole again.
        gone.clear();
    }

    std::vector<Entry> entries;
    /// Those armed during a step, which join the others when it ends, so that no timer moves while it runs.
    std::vector<Entry> arriving;
    std::vector<Entry> gone;
    std::uint64_t lastId = 0;
    bool stepping = false;
};

void Timer::cancel() {
    const auto table = table_.lock();
    if (TimerTable::Entry* entry = table ? table->find(*this) : nullptr) entry->ended = true;
}

bool Timer::isArmed() const {
    const auto table = table_.lock();
    const TimerTable::Entry* entry = table ? table->find(*this) : nullptr;
    return entry && entry->isArmed();
}

Scheduler::Scheduler() : table_(std::make_shared<TimerTable>()) {}

Timer Scheduler::every(Owner owner, double seconds, Callback callback, const bool* gate) {
    return table_->arm(table_, {.owner = std::move(owner),
                                .gate = gate,
                                .period = toTicks(seconds),
                                .repeats = true,
                                .callback = std::move(callback)});
}

Timer Scheduler::after(Owner owner, double seconds, Callback callback, const bool* gate) {
    return table_->arm(table_, {.owner = std::move(owner),
                                .gate = gate,
                                .period = toTicks(seconds),
                                .repeats = false,
                                .callback = std::move(callback)});
}

Timer Scheduler::every(Owner owner, double seconds, std::unique_ptr<Task> task, const bool* gate) {
    return table_->arm(table_, {.owner = std::move(owner),
                                .gate = gate,
                                .task = std::move(task),
                                .period = toTicks(seconds),
                                .repeats = true});
}

void Scheduler::step() {
    now_ += kTicksPerStep;
    TimerTable& table = *table_;
    // A timer that ends after its own turn, from a later one's callback, goes at the next step.
    bool ended = false;
    table.stepping = true;
    for (TimerTable::Entry& entry : table.entries) ended |= !entry.step();
    table.stepping = false;
    if (!table.arriving.empty()) {
        std::ranges::move(table.arriving, std::back_inserter(table.entries));
        table.arriving.clear();
    }
    if (ended) table.sweep();
}

size_t Scheduler::armedCount() const {
    const auto armed = [](const std::vector<TimerTable::Entry>& list) {
        return std::ranges::count_if(list, &TimerTable::Entry::isArmed);
    };
    return armed(table_->entries) + armed(table_->arriving);
}

}  // namespace engine
