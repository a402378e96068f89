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

/// The benchmarks that run each in a process of its own, so that nothing that the others left behind counts: the
/// memory of a whole road, and the scene graph's cost per frame, which a heap scattered by the others would lengthen.
constexpr const char* kOnTheirOwn[] = {"wholeRoad", "sceneOverhead"};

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

/// Returns whether the benchmarks that `filter` names kept their limits, run in a child process.
bool runApart(const std::string& filter) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) _exit(run(filter) ? 0 : 1);
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

/// Without arguments, runs those that need a process of their own first, each in a child, and then the others; with
/// them, as they ask.
int main(int argc, char** argv) {
    const bool asAsked = argc > 1;
    benchmark::Initialize(&argc, argv);
    if (asAsked) return run("") ? 0 : 1;

    bool kept = true;
    std::string others = "-";
    for (const char* name : kOnTheirOwn) {
        kept = runApart(name) && kept;
        others += (others.size() > 1 ? "|" : "") + std::string(name);
    }
    return run(others) && kept ? 0 : 1;
}
