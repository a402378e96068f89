// How tests set up a local server.
#pragma once

#include <fmt/core.h>
#include <unistd.h>

#include "localserver/options.h"

namespace testkit {

/// The address follows from the process id, so tests that run side by side never meet on the fixed ports.
inline localserver::Options serverOptions(const std::filesystem::path& dataFolder) {
    const int pid = getpid();
    return {.host = fmt::format("127.{}.{}.{}", 64 + (pid >> 16), (pid >> 8) & 255, pid & 255),
            .dataFolder = dataFolder,
            .cheapHashes = true,
            .recordRequests = true};
}

}  // namespace testkit
