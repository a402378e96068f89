#include <algorithm>
#include <stdexcept>

#include "bench/every_screen.h"
#include "bench/measure.h"
#include "engine/graphics/draw_list.h"
#include "tests/support/game_driver.h"

namespace bench {
namespace {

constexpr int kRounds = 20;

/// The frame loop's time from the call that opens a screen until its draw list stands, with the reply that fills it
/// and the pictures that it loads, but without the wait for that reply: every screen of the log-in scene, of the city
/// and of the world map. The figure is the slowest screen's median, or lord creation's first opening if that is
/// slower.
void screenOpen(benchmark::State& state) {
    testkit::GameDriver driver;
    EveryScreen screens(driver);
    engine::DrawList list;
    std::vector<std::vector<double>> times;
    const auto measure = [&](std::vector<Opening>& openings) {
        const size_t first = times.size();
        times.resize(first + openings.size());
        for (int round = 0; round < kRounds; ++round) {
            for (size_t i = 0; i < openings.size(); ++i)
                times[first + i].push_back(screens.openOnce(openings[i], list));
        }
    };
    for (auto _ : state) {
        // A run meets lord creation once, after the screens before it on the road and with its figures not yet read:
        // that opening is a sample of its own.
        const auto creation = std::ranges::find(screens.login(), "creating the lord", &Opening::name);
        if (creation == screens.login().end()) throw std::runtime_error("no opening of lord creation");
        for (auto before = screens.login().begin(); before != creation; ++before) screens.openOnce(*before, list);
        const double firstCreation = screens.openOnce(*creation, list);
        times.push_back({firstCreation});
        state.counters["create_lord_first_open_ms"] = firstCreation;
        measure(screens.login());
        screens.logIn();
        measure(screens.city());
        screens.enterWorld();
        measure(screens.world());
    }
    double slowest = 0;
    for (const std::vector<double>& samples : times) slowest = std::max(slowest, percentile(samples, 0.5));
    state.counters["screen_open_ms"] = slowest;
}
BENCHMARK(screenOpen)->Iterations(1);

}  // namespace
}  // namespace bench
