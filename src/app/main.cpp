// The game's program: reads the flags, opens the window and runs the client in it.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "client/client.h"
#include "client/native_entry.h"
#include "engine/audio/audio.h"
#include "engine/backend/window.h"
#include "engine/core/lifetime.h"
#include "engine/director.h"

namespace {

namespace fs = std::filesystem;

// A signal handler may interrupt any instruction, so it only sets this flag; volatile sig_atomic_t
// is the type that C++ lets it write. The scheduled check in endOnSignals does the real work.
volatile std::sig_atomic_t endAsked = 0;

/// Ctrl-C in the terminal (SIGINT) and a request to end (SIGTERM) close the game as its window's close button does,
/// in place of the window library's own handling. Noted from the start, acted upon once the game runs.
void noteEndSignals() {
    struct sigaction action {};
    action.sa_handler = [](int) { endAsked = 1; };
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

// Turns the noted signal into a normal end by looking at the flag every 0.1 seconds on the
// director's scheduler, outside the handler. The flag is never cleared, so a signal that came
// during start-up is still seen at the first check.
void endOnSignals(const engine::Lifetime& owner) {
    engine::director().scheduler().every(owner, 0.1, [] {
        if (endAsked) engine::director().end();
    });
}

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/player the result is
// /home/player/.local/share/morvex; without HOME it is relative to the working folder, until play
// makes it absolute.
fs::path userDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "morvex";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/morvex";
}

// The options write straight into the fields of `settings`, which must therefore outlive the
// parsing. An optional field whose flag is not given stays empty, which lets Config fall back on
// its own defaults.
void addFlags(CLI::App& app, morvex::Settings& settings) {
    app.add_option("--account-host", settings.accountHost, "Host of the account server (default: 127.0.0.1)");
    app.add_option("--channel", settings.channel,
                   "qj: a log-in box (the default); yd: no questions; any other: account and password");
    app.add_option("--device-passport", settings.devicePassport,
                   "Whom channel yd logs in (default: this installation)");
    app.add_flag("--use-sdk", settings.useSdk, "On any channel but qj and yd, log in through the aggregator");
    // CLI11 reads the environment variable only when the option is absent from the command line.
    app.add_option("--sdk-app-key", settings.sdkKeys.appKey, "The aggregator's app key")->envname("MORVEX_SDK_APP_KEY");
    app.add_option("--sdk-app-secret", settings.sdkKeys.appSecret, "Its app secret")->envname("MORVEX_SDK_APP_SECRET");
    app.add_option("--sdk-private-key", settings.sdkKeys.privateKey, "Its private key")
        ->envname("MORVEX_SDK_PRIVATE_KEY");
    app.add_flag("--rebuild-registry", settings.rebuildRegistry, "The preload scene lists the animations anew");
    // The default shown in the help is taken from the field at this moment, so dataDir must be
    // filled before addFlags is called.
    app.add_option("--data-dir", settings.dataDir, "The writable folder")->capture_default_str();
    app.add_flag("--map-editor", settings.mapEditor, "Open the battle-map editor instead of the game");
    app.add_flag("--developer", settings.developer,
                 "Put a button to the developer panel over the city; only a local server started with --developer "
                 "grants what it asks for");
    app.add_option("--battle-map-folder", settings.battleMapFolder,
                   "The editor's stage scene files (default: battle_map/publish in the writable folder)");
    app.add_option("--battle-map-cfg-folder", settings.battleMapCfgFolder,
                   "The editor's tile-graph files (default: battle_map_cfg in the writable folder)");
}

void play(morvex::Settings settings) {
    // The link /proc/self/exe leads to the running program, so the resources are found whatever
    // the working folder is.
    settings.installDir = fs::canonical("/proc/self/exe").parent_path();
    settings.dataDir = fs::absolute(settings.dataDir);
    // An empty path stays empty, because it stands for the folder inside the writable one.
    if (!settings.battleMapFolder.empty()) settings.battleMapFolder = fs::absolute(settings.battleMapFolder);
    if (!settings.battleMapCfgFolder.empty()) settings.battleMapCfgFolder = fs::absolute(settings.battleMapCfgFolder);

    // Locals are destroyed in reverse order: the signal watch first, then the client, and the
    // window last, so the client is torn down while its window still stands.
    engine::Window window("Morvex");
    morvex::Client client(settings);
    const engine::Lifetime signalWatch;
    endOnSignals(signalWatch);
    engine::director().audio().open();
    window.setMinimisedListener([](bool minimised) { minimised ? morvex::closeSound() : morvex::openSound(); });
    client.start();
    window.run(engine::director());
}

}  // namespace

int main(int argc, char** argv) {
    noteEndSignals();
    morvex::Settings settings{.dataDir = userDataFolder()};
    CLI::App app("Morvex, a strategy game of the Three Kingdoms");
    addFlags(app, settings);
    // On a bad flag, and also on --help, this macro returns from main with CLI11's exit code, so
    // neither window nor client is built.
    CLI11_PARSE(app, argc, argv);
    try {
        // When something throws in here, the client and the window are already destroyed by the
        // time the message is printed.
        play(settings);
    } catch (const std::exception& error) {
        std::cerr << "morvex: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
