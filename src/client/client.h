// The whole client as one object.
#pragma once

#include <ctime>
#include <functional>
#include <memory>

#include "client/base/config.h"

namespace my {
class NativeSide;
}

namespace morvex {

/// Builds the engine and everything that is reached by name (`game()`, `dispatcher()`, `cfg()`, `scene()` ...), and
/// destroys them again. It has no window and no loop: whoever holds it steps `engine::director()`.
class Client {
public:
    using Calendar = std::function<std::time_t()>;

    explicit Client(
        const Settings& settings, Calendar calendar = [] { return std::time(nullptr); });
    ~Client();

    /// Runs the update scene, which leads on to the log-in. A failure is logged and thrown again.
    void start();

    const my::NativeSide& nativeSide() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace morvex
