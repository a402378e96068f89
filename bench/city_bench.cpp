#include "bench/measure.h"
#include "engine/graphics/draw_list.h"
#include "tests/support/city_driver.h"

namespace bench {
namespace {

/// Lets the server work outside the measured time.
struct Driver : testkit::CityDriver {
    using CityDriver::beforeStep;
};

/// One step of the city and its draw list, on a rainy night with shooting stars.
void cityFrame(benchmark::State& state) {
    Driver driver;
    driver.pushSky({.period = 10, .weather = 2});
    driver.enterCityAgain();
    driver.wait(3);

    engine::DrawList list;
    std::vector<double> frames;
    for (auto _ : state) {
        driver.beforeStep();
        frames.push_back(millisecondsOf([&] {
            engine::director().step();
            engine::director().draw(list);
        }));
    }
    state.counters["city_frame_ms"] = percentile(frames, 0.99);
}
BENCHMARK(cityFrame)->Iterations(1800);

}  // namespace
}  // namespace bench
