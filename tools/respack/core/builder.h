// Brings a pack up to date: runs the jobs whose inputs have changed and removes what no job makes any more.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace respack {

struct Folders {
    std::filesystem::path sources;
    std::filesystem::path pack;
    /// The builder's own sources, so that a change to a generator runs its jobs again.
    std::filesystem::path code;
};

struct Report {
    size_t jobs = 0;
    size_t jobsRun = 0;
    std::vector<std::string> errors;
};

/// Builds with the named generators, or with all if none is named. The pack then holds only what those make.
Report buildPack(const Folders& folders, const std::set<std::string>& generators);

}  // namespace respack
