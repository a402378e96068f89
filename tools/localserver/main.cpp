/*
 * Runs the account server and the game server in one process until SIGINT or SIGTERM asks it to
 * stop. `main` turns the command line into `Options`, and `serve` loads the tables, builds the
 * `LocalServer` and drives the game by polling it from this thread. The signal handler and the
 * loop share only the flag `stopping`.
 */
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "localserver/files.h"
#include "localserver/local_server.h"

namespace {

// A signal handler may portably write little more than a volatile `sig_atomic_t`, so it sets this
// and the loop does the stopping.
volatile std::sig_atomic_t stopping = 0;

// `tm_gmtoff` is in seconds, so UTC+8 gives 28800 and returns 28800000. It is read once at
// startup; a later change of the offset needs a restart.
localserver::Millis localUtcOffset() {
    const std::time_t now = std::time(nullptr);
    return std::localtime(&now)->tm_gmtoff * localserver::kSecond;
}

void serve(const localserver::Options& options, const std::filesystem::path& pack) {
    using namespace std::chrono_literals;
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { stopping = 1; });

    // Declared before the server, which is built from it, so it is also destroyed after it.
    tables::Config cfg;
    cfg.load([&](const std::string& name) { return localserver::readWhole(pack / name); });
    localserver::LocalServer server(cfg, options);
    if (!server.store.opening().empty()) fmt::print("{}\n", server.store.opening());
    fmt::print("listening on {}:{}\n", options.host, localserver::kAccountPort);
    // Output to a pipe is buffered in blocks; without the flush a program waiting for this line
    // might not see it.
    std::fflush(stdout);
    // A poll starts every 10 ms; one that took longer is followed by the next at once, so that a request that came
    // meanwhile waits for no pause on top.
    while (!stopping) {
        const auto began = std::chrono::steady_clock::now();
        // The game gets wall-clock time, while the pause runs on the steady clock, which setting
        // the system time does not disturb.
        server.game.poll(std::chrono::system_clock::now().time_since_epoch() / 1ms);
        std::this_thread::sleep_until(began + 10ms);
    }
}

}  // namespace

int main(int argc, char** argv) try {
    localserver::Options options{.seed = std::random_device{}(), .utcOffset = localUtcOffset()};
    // The default is the folder `res` beside the executable, wherever the program is started from.
    // `/proc/self/exe` exists on Linux.
    std::filesystem::path pack = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "res";

    CLI::App flags("The account server and game server of Morvex, for this machine only.");
    flags.add_option("--host", options.host, "A loopback address")->capture_default_str();
    flags.add_option("--data-dir", options.dataFolder, "Where accounts and lords are kept")->required();
    flags.add_option("--pack-dir", pack, "The resource pack, for its tables")->capture_default_str();
    flags.add_option("--package", options.package, "A zip archive to offer as an update")->check(CLI::ExistingFile);
    flags.add_option("--seed", options.seed, "The seed of the game's chance");
    flags.add_flag("--developer", options.developer, "Grant what the developer panel asks for");
    flags.add_option("--most-lords", options.mostLords, "Lords in the game at once")->capture_default_str();
    // Returns from `main` here on `--help` or a bad flag, before anything is opened.
    CLI11_PARSE(flags, argc, argv);

    serve(options, pack);
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "localserver: {}\n", error.what());
    return 1;
}
