#include <fmt/format.h>

#include <fstream>

#include "bench/measure.h"
#include "engine/graphics/draw_list.h"
#include "localserver/rules/chat.h"
#include "tests/support/city_driver.h"

namespace bench {
namespace {

struct Driver : testkit::CityDriver {
    using CityDriver::beforeStep;
};

/// The memory that the process holds, in kB.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

/// A city frame while a thousand chat lines a minute come in through the poll, for ten minutes of game time; and how
/// much more memory the process holds at the end than after the first minute.
void chatFlood(benchmark::State& state) {
    constexpr int kStepsAMinute = 60 * 60;
    constexpr int kLinesASecond = 17;
    Driver driver;
    driver.wait(1);
    engine::DrawList list;
    std::vector<double> frames;
    frames.reserve(10 * kStepsAMinute);
    long afterAMinute = 0;
    int step = 0;
    for (auto _ : state) {
        if (step % 60 == 0) {
            driver.server().edit(Driver::kLord, [&](localserver::Context& context) {
                for (int line = 0; line < kLinesASecond; ++line) {
                    localserver::addChatLine(context.world(), fmt::format("第{}秒的第{}句话", step / 60, line), "话痨");
                }
            });
        }
        driver.beforeStep();
        frames.push_back(millisecondsOf([&] {
            engine::director().step();
            engine::director().draw(list);
        }));
        list.clear();
        if (++step == kStepsAMinute) afterAMinute = residentKb();
    }
    // Read before the percentile's copy of the frame times, which is the benchmark's own and no growth of the game.
    state.counters["chat_flood_growth_kb"] = static_cast<double>(residentKb() - afterAMinute);
    state.counters["chat_flood_frame_ms"] = percentile(frames, 0.99);
}
BENCHMARK(chatFlood)->Iterations(10 * 60 * 60);

}  // namespace
}  // namespace bench
