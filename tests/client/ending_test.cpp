// The game's program ends cleanly when it is asked to from outside.
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

namespace {

// Whether the process has its own handler for the signal yet, from the caught-signals mask the kernel shows.
bool catches(pid_t process, int signal) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The mask is hexadecimal, and signal n sits at bit n - 1, so SIGTERM, number 15, is bit
        // 14. A process that no longer exists has no status file, which gives false.
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U;
    }
    return false;
}

TEST(Ending, CtrlCAndTerminationEndTheGameAsItsCloseButtonDoes) {
    using namespace std::chrono_literals;
    for (const int signal : {SIGINT, SIGTERM}) {
        const testkit::TempFolder folder;
        const std::string program = (testkit::buildDir() / "morvex").string();
        const std::string dataDir = (folder.path() / "data").string();
        std::vector<std::string> arguments = {program, "--data-dir", dataDir, "--account-host", "127.0.0.1"};
        // argv holds pointers into the strings, so arguments must stay alive and unchanged until
        // the process has been started. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The child gets just these settings and inherits nothing from the test's environment.
        // HOME points into the temporary folder, which keeps the user's own files out of it.
        std::vector<std::string> settings = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                             "ASAN_OPTIONS=detect_leaks=0", "HOME=" + folder.path().string()};
        std::vector<char*> envp;
        for (std::string& setting : settings) envp.push_back(setting.data());
        envp.push_back(nullptr);

        pid_t child = 0;
        // posix_spawn returns its error number directly, with 0 for success.
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        // A loaded machine can take seconds to start the game; the signal is sent once it listens for it.
        for (const auto ready = std::chrono::steady_clock::now() + 60s;
             !catches(child, signal) && std::chrono::steady_clock::now() < ready;) {
            std::this_thread::sleep_for(20ms);
        }
        std::this_thread::sleep_for(200ms);
        // If the handler did not appear in 60 seconds, the signal goes out anyway. Its default
        // action then kills the game, and the WIFEXITED check fails.
        kill(child, signal);
        int status = 0;
        pid_t ended = 0;
        for (const auto end = std::chrono::steady_clock::now() + 120s;
             (ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(50ms);
        }
        if (ended == 0) {
            kill(child, SIGKILL);
            // The killed child is waited for as well, so that no zombie is left before the next
            // signal is tried.
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the game did not end on signal " << signal;
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal << " ended it by force";
        // An exit code exists just for a normal exit, so -1 stands in for a death by signal.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << signal;
    }
}

}  // namespace
