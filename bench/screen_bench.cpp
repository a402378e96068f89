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
    // Where to look first when a figure grows: the five slowest screens by it.
    const auto slowest = [&](const char* figure, const auto& of) {
        std::vector<std::pair<double, size_t>> ranked;
        for (size_t i = 0; i < times.size(); ++i) ranked.emplace_back(of(times[i]), i);
        std::ranges::sort(ranked, std::greater{});
        for (size_t i = 0; i < std::min<size_t>(5, ranked.size()); ++i)
            fmt::print(stderr, "slow {}: {} in {:.3g} ms\n", figure, names[ranked[i].second], ranked[i].first);
        return ranked.empty() ? 0.0 : ranked.front().first;
    };
    state.counters["screen_open_ms"] =
        slowest("in the median", [](const std::vector<double>& samples) { return percentile(samples, 0.5); });
    state.counters["screen_first_open_ms"] =
        slowest("at first", [](const std::vector<double>& samples) { return samples.front(); });
}
BENCHMARK(screenOpen)->Iterations(1);

}  // namespace
}  // namespace bench
