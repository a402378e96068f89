// Searching folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace morvex::utils {

struct FoundFile {
    std::filesystem::path path;
    /// The file's name up to its first ".".
    std::string baseName;
};

/// The files whose paths match a pattern such as "*.gaf", in the order of their paths. A missing folder has none.
std::vector<FoundFile> findindir(const std::filesystem::path& folder, const std::string& pattern, bool recursive);

}  // namespace morvex::utils
