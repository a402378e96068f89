// Work that runs on threads of its own beside the frame loop, and completes on it.
#pragma once

#include <functional>
#include <future>
#include <list>

#include "engine/core/lifetime.h"

namespace engine {

class Background {
public:
    Background() = default;
    /// Waits for the work that still runs.
    ~Background() = default;
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    /// `work` runs on another thread and touches nothing that the loop uses. Until it ends, `whileRunning` is called
    /// in every `poll`; then `onDone` in the next one. Neither is called once the owner is gone, so an owner that
    /// goes early tells its work to stop.
    void run(Owner owner, std::function<void()> work, std::function<void()> onDone,
             std::function<void()> whileRunning = {});

    /// Delivers, without waiting.
    void poll();
    /// For tests, which need to know that the work has ended by the next step.
    void waitForAll() const;
    size_t pendingCount() const { return tasks_.size(); }

private:
    struct Task {
        Owner owner;
        std::future<void> work;
        std::function<void()> onDone;
        std::function<void()> whileRunning;
    };

    std::list<Task> tasks_;
};

}  // namespace engine
