/*
 * Starts each piece of work with std::async and keeps its future in a list, which poll goes
 * through to report progress or deliver completions on the calling thread.
 */
#include "engine/io/background.h"

#include "engine/core/faults.h"

namespace engine {

void Background::run(Owner owner, std::function<void()> work, std::function<void()> onDone,
                     std::function<void()> whileRunning) {
    tasks_.push_back({std::move(owner), std::async(std::launch::async, std::move(work)), std::move(onDone),
                      std::move(whileRunning)});
}

void Background::poll() {
    // A callback may start more work, which waits for the next poll.
    size_t count = tasks_.size();
    for (auto task = tasks_.begin(); count-- > 0;) {
        const bool ended = task->work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ended) {
            if (task->owner.isAlive() && task->whileRunning) trap(task->whileRunning);
            ++task;
            continue;
        }
        // Taken off the list before its callback runs, so the iteration no longer depends on it.
        Task finished = std::move(*task);
        task = tasks_.erase(task);
        if (finished.owner.isAlive())
            trap([&] {
                // Rethrows what the work threw, in which case onDone is skipped.
                finished.work.get();
                finished.onDone();
            });
    }
}

void Background::waitForAll() const {
    for (const Task& task : tasks_) task.work.wait();
}

}  // namespace engine
