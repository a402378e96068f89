/*
 * Threads share one queue under a mutex; shutdown empties it before it stops and joins them.
 */
#include "engine/core/workers.h"

namespace engine {

Workers::Workers(int count) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this](const std::stop_token& stop) { serve(stop); });
}

Workers::~Workers() {
    {
        const std::scoped_lock lock(mutex_);
        queue_.clear();
    }
    for (std::jthread& thread : threads_) thread.request_stop();
    wake_.notify_all();
    threads_.clear();
}

void Workers::serve(const std::stop_token& stop) {
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            // The wait gives false just when a stop is requested and the queue is empty.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so other threads can take work meanwhile.
        work();
    }
}

}  // namespace engine
