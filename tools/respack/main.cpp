/*
 * Runs one build from the folders on the command line, with any further arguments as the
 * generators, and exits with 2 for too few arguments, 1 after errors and 0 otherwise.
 */
#include <fmt/core.h>

#include "respack/core/builder.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        fmt::print(stderr,
                   "usage: respack SOURCES PACK CODE [GENERATOR...]\n"
                   "Builds the folder PACK from SOURCES. CODE is the folder of the builder's own sources.\n");
        return 2;
    }
    const respack::Report report =
        respack::buildPack({.sources = argv[1], .pack = argv[2], .code = argv[3]}, {argv + 4, argv + argc});
    for (const std::string& error : report.errors) fmt::print(stderr, "error: {}\n", error);
    fmt::print("{} of {} jobs run\n", report.jobsRun, report.jobs);
    return report.errors.empty() ? 0 : 1;
}
