// Waiting for the few things that don't run on the game's clock: sockets and threads.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testkit {

/// Asks again and again for up to half a minute. Returns whether the condition came true.
inline bool eventually(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(200us);
    }
    return true;
}

}  // namespace testkit
