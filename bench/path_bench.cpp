#include "bench/measure.h"
#include "client/mapedit/map_edit_scene.h"
#include "client/mapedit/path_search.h"
#include "tests/support/game_driver.h"
#include "tests/support/log_capture.h"

namespace bench {
namespace {

constexpr int kSide = 100;

/// A square of 100 x 100 tiles, each touching the four beside it.
morvex::mapedit::TileNeighbors grid() {
    morvex::mapedit::TileNeighbors nodes;
    const auto tag = [](int row, int column) { return 10000 + row * kSide + column + 1; };
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            std::vector<int>& touching = nodes[tag(row, column)];
            if (row > 0) touching.push_back(tag(row - 1, column));
            if (column > 0) touching.push_back(tag(row, column - 1));
            if (column + 1 < kSide) touching.push_back(tag(row, column + 1));
            if (row + 1 < kSide) touching.push_back(tag(row + 1, column));
        }
    }
    return nodes;
}

/// The test walk's search over a graph of 10,000 tiles, as far as it is allowed to look.
void pathSearch(benchmark::State& state) {
    const testkit::LogCapture log;
    const morvex::mapedit::TileNeighbors nodes = grid();
    std::vector<double> samples;
    for (auto _ : state) {
        samples.push_back(millisecondsOf([&] {
            benchmark::DoNotOptimize(morvex::mapedit::findPath(nodes, 10001, 10000 + 5 * kSide + 20));
            benchmark::DoNotOptimize(morvex::mapedit::findPath(nodes, 10001, 10000 + kSide * kSide));
        }));
    }
    state.counters["path_search_ms"] = percentile(samples, 0.99);
}
BENCHMARK(pathSearch)->Iterations(500);

/// The editor's load of a stage: its scene file, its tile graph, the neighbours of every piece and the file written.
void editorLoad(benchmark::State& state) {
    testkit::GameDriver driver(morvex::Settings{.mapEditor = true});
    driver.waitUntil("the editor", [] { return morvex::mapedit::MapEditSceneInstance() != nullptr; });
    morvex::mapedit::MapEditScene& editor = *morvex::mapedit::MapEditSceneInstance();
    std::vector<double> samples;
    for (auto _ : state) {
        samples.push_back(millisecondsOf([&] { editor.loadScene("100501.json"); }));
        driver.step();
    }
    state.counters["editor_load_ms"] = percentile(samples, 0.5);
}
BENCHMARK(editorLoad)->Iterations(30);

}  // namespace
}  // namespace bench
