// The loading screen: sheets and armatures are loaded behind a progress bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"

namespace morvex {

/// Collects what to load. `start` hands it all to the screen, so this object need not outlive the call.
class Loading {
public:
    struct Callbacks {
        /// After every file but the last.
        std::function<void(int done, int total)> onProgress;
        /// Once, just before the screen goes.
        std::function<void()> onFinished;
    };

    /// The callbacks are not called once their owner is gone.
    static Loading create(engine::Owner owner, Callbacks callbacks);

    /// A sheet's path without its ending, such as "GUI/UI_GEN~10".
    void addSprite(std::string sheet) { sprites.push_back(std::move(sheet)); }
    void addArmature(std::string file) { armatures.push_back(std::move(file)); }

    /// With nothing queued, nothing is shown and nothing called. A file that fails is reported and counted as done.
    void start() const;

private:
    class View;

    engine::Owner owner_;
    Callbacks callbacks_;
    std::vector<std::string> sprites;
    std::vector<std::string> armatures;
};

}  // namespace morvex
