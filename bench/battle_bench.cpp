#include "bench/measure.h"
#include "engine/graphics/draw_list.h"
#include "tests/support/fight_driver.h"

namespace bench {
namespace {

using engine::director;

/// The same five against five each time. It is played once beforehand, so that no file is read while it is timed.
morvex::Battle& startFight(testkit::FightDriver& driver) {
    director().random().seed(1);
    return driver.start(testkit::evenFight());
}

/// Returns the seconds of game time.
double playOut(const morvex::Battle& battle) {
    const double start = director().scheduler().now();
    while (!battle.isEnd) director().step();
    return director().scheduler().now() - start;
}

void fightSpeed(benchmark::State& state) {
    testkit::FightDriver driver;
    playOut(startFight(driver));
    std::vector<double> speeds;
    for (auto _ : state) {
        const morvex::Battle& battle = startFight(driver);
        double played = 0;
        const double milliseconds = millisecondsOf([&] { played = playOut(battle); });
        speeds.push_back(played * 1000 / milliseconds);
    }
    state.counters["fight_speed_x"] = percentile(speeds, 0.5);
}
BENCHMARK(fightSpeed)->Iterations(9);

/// A frame is one step and the building of its draw list. The draw calls are those of the busiest frame.
void battleFrame(benchmark::State& state) {
    testkit::FightDriver driver;
    playOut(startFight(driver));
    engine::DrawList list;
    std::vector<double> frames;
    size_t drawCalls = 0;
    for (auto _ : state) {
        for (const morvex::Battle& battle = startFight(driver); !battle.isEnd;) {
            frames.push_back(millisecondsOf([&] {
                director().step();
                director().draw(list);
            }));
            drawCalls = std::max(drawCalls, list.batches().size());
        }
    }
    state.counters["battle_frame_ms"] = percentile(frames, 0.99);
    state.counters["battle_draw_calls"] = drawCalls;
}
BENCHMARK(battleFrame)->Iterations(3);

}  // namespace
}  // namespace bench
