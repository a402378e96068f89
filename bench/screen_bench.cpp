#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

#include "bench/every_screen.h"
#include "bench/measure.h"
#include "engine/director.h"
#include "engine/graphics/draw_list.h"
#include "engine/ui/layout_reader.h"
#include "tests/support/game_driver.h"

namespace bench {
namespace {

constexpr int kRounds = 20;

/// The frame loop's time from the call that opens a screen until its draw list stands, with the reply that fills it
/// and the pictures that it loads, but without the wait for that reply: every screen of the log-in scene, of the city
/// and of the world map. `screen_open_ms` is the slowest screen's median, `screen_first_open_ms` the slowest first
/// opening of a screen with nothing of it kept, and lord creation's first opening, on the road to it, a figure of its
/// own.
void screenOpen(benchmark::State& state) {
    testkit::GameDriver driver;
    EveryScreen screens(driver);
    engine::DrawList list;
    std::vector<std::vector<double>> times;
    std::vector<std::string> names;
    double slowestFirst = 0;
    const auto measure = [&](std::vector<Opening>& openings) {
        // The first round opens each screen as the first time in a run: with none of its pictures and layouts kept.
        engine::director().removeUnusedTextures();
        engine::forgetLayouts();
        driver.step();
        const size_t first = times.size();
        times.resize(first + openings.size());
        for (const Opening& opening : openings) names.push_back(opening.name);
        for (int round = 0; round < kRounds; ++round) {
            for (size_t i = 0; i < openings.size(); ++i)
                times[first + i].push_back(screens.openOnce(openings[i], list));
        }
        for (size_t i = first; i < times.size(); ++i) slowestFirst = std::max(slowestFirst, times[i].front());
    };
    for (auto _ : state) {
        // A run meets lord creation once, after the screens before it on the road and with its figures not yet read:
        // that opening is a sample of its own.
        const auto creation = std::ranges::find(screens.login(), "creating the lord", &Opening::name);
        if (creation == screens.login().end()) throw std::runtime_error("no opening of lord creation");
        for (auto before = screens.login().begin(); before != creation; ++before) screens.openOnce(*before, list);
        const double firstCreation = screens.openOnce(*creation, list);
        state.counters["create_lord_first_open_ms"] = firstCreation;
        measure(screens.login());
        screens.logIn();
        measure(screens.city());
        screens.enterWorld();
        measure(screens.world());
    }
    std::vector<std::pair<double, size_t>> medians;
    for (size_t i = 0; i < times.size(); ++i) medians.emplace_back(percentile(times[i], 0.5), i);
    std::ranges::sort(medians, std::greater{});
    // Where to look first when the figure grows.
    for (size_t i = 0; i < std::min<size_t>(5, medians.size()); ++i) {
        const auto [median, screen] = medians[i];
        fmt::print(stderr, "slow: {} in {:.3g} ms, at first {:.3g} ms\n", names[screen], median, times[screen].front());
    }
    const auto slowestAtFirst =
        std::ranges::max_element(times, {}, [](const auto& samples) { return samples.front(); });
    if (slowestAtFirst != times.end()) {
        fmt::print(stderr, "slowest at first: {} in {:.3g} ms\n", names[slowestAtFirst - times.begin()],
                   slowestAtFirst->front());
    }
    const double slowest = medians.empty() ? 0 : medians.front().first;
    state.counters["screen_open_ms"] = slowest;
    state.counters["screen_first_open_ms"] = slowestFirst;
}
BENCHMARK(screenOpen)->Iterations(1);

}  // namespace
}  // namespace bench
