#include <fstream>

#include "bench/every_screen.h"
#include "bench/measure.h"
#include "engine/backend/window.h"
#include "engine/graphics/draw_list.h"
#include "tests/support/tutorial.h"

namespace bench {
namespace {

/// Draws often enough for every picture on the way to reach the graphics driver.
class DrawingDriver : public testkit::GameDriver {
protected:
    void beforeStep() override {
        GameDriver::beforeStep();
        if (++steps_ % 20 != 0) return;
        engine::director().draw(list_);
        testkit::offscreenWindow().render(list_);
    }

private:
    int steps_ = 0;
    engine::DrawList list_;
};

double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    double kilobytes = 0;
    for (std::string word; status >> word && word != "VmHWM:";) continue;
    status >> kilobytes;
    return kilobytes / 1024;
}

/// From the update screen to the end of the tutorial for a new lord, then every screen of the log-in scene, and of the
/// city and the world map for the veteran. It runs in a process of its own (bench/main.cpp); the figure includes the
/// local server and the software renderer.
void wholeRoad(benchmark::State& state) {
    for (auto _ : state) {
        {
            DrawingDriver driver;
            testkit::playTutorial(driver, "pupil");
        }
        DrawingDriver driver;
        EveryScreen screens(driver);
        engine::DrawList list;
        const auto render = [&list] { testkit::offscreenWindow().render(list); };
        for (Opening& opening : screens.login()) screens.openOnce(opening, list, render);
        screens.logIn();
        for (Opening& opening : screens.city()) screens.openOnce(opening, list, render);
        screens.enterWorld();
        for (Opening& opening : screens.world()) screens.openOnce(opening, list, render);
    }
    state.counters["peak_rss_mb"] = peakMegabytes();
}
BENCHMARK(wholeRoad)->Iterations(1);

}  // namespace
}  // namespace bench
