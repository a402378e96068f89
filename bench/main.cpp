#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

/// The bounds that a figure must keep: at most `most`, at least `least`.
struct Limit {
    double most = 1e300;
    double least = -1e300;
};

const std::map<std::string, Limit> kLimits = {
    {"screen_open_ms", {.most = 4}},
    {"screen_first_open_ms", {.most = 8}},
    {"create_lord_first_open_ms", {.most = 8}},
    {"peak_rss_mb", {.most = 250}},
    {"scene_overhead_x", {.most = 3}},
    {"battle_frame_ms", {.most = 1}},
    {"battle_draw_calls", {.most = 100}},
    {"fight_speed_x", {.least = 300}},
    {"city_frame_ms", {.most = 1}},
    {"snapshot_ms", {.most = 2}},
    {"area_frame_ms", {.most = 1}},
    {"path_search_ms", {.most = 1}},
    {"editor_load_ms", {.most = 50}},
    {"server_unfair_ms", {.most = 100}},
    {"world_build_ms", {.most = 200}},
    {"world_day_ms", {.most = 1000}},
    {"chat_flood_frame_ms", {.most = 1}},
    // It stays flat: a few pages either way are the allocator's.
    {"chat_flood_growth_kb", {.most = 512}},
};

/// The benchmark that measures the memory of a whole road, which runs in a process of its own, so that nothing that
/// the others left behind counts.
constexpr char kRoad[] = "wholeRoad";

/// Prints one "name: value" line per figure, and remembers those beyond their limits.
class FigureReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) beyond.push_back(fmt::format("{}: {}", run.benchmark_name(), run.error_message));
            for (const auto& [name, figure] : run.counters) {
                fmt::print("{}: {:.4g}\n", name, figure.value);
                const auto limit = kLimits.find(name);
                if (limit == kLimits.end()) continue;
                if (figure.value > limit->second.most) {
                    beyond.push_back(fmt::format("{} is {:.4g}, above {:.4g}", name, figure.value, limit->second.most));
                }
                if (figure.value < limit->second.least) {
                    beyond.push_back(
                        fmt::format("{} is {:.4g}, below {:.4g}", name, figure.value, limit->second.least));
                }
            }
        }
        std::fflush(stdout);
    }

    std::vector<std::string> beyond;
};

/// Returns whether every figure kept its limit.
bool run(const std::string& filter) {
    FigureReporter reporter;
    const size_t ran = filter.empty() ? benchmark::RunSpecifiedBenchmarks(&reporter)
                                      : benchmark::RunSpecifiedBenchmarks(&reporter, filter);
    for (const std::string& figure : reporter.beyond) fmt::print(stderr, "beyond its limit: {}\n", figure);
    return ran > 0 && reporter.beyond.empty();
}

}  // namespace

/// Without arguments, runs the road in a child process first and then the others; with them, as they ask.
int main(int argc, char** argv) {
    const bool asAsked = argc > 1;
    benchmark::Initialize(&argc, argv);
    if (asAsked) return run("") ? 0 : 1;

    const pid_t road = fork();
    if (road < 0) return 1;
    if (road == 0) _exit(run(kRoad) ? 0 : 1);
    int status = 0;
    const bool roadKept = waitpid(road, &status, 0) == road && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool othersKept = run(std::string("-") + kRoad);
    return roadKept && othersKept ? 0 : 1;
}
