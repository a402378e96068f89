/*
 * Walks a folder and collects the regular files whose whole path matches a shell pattern.
 */
#include "client/base/folders.h"

#include <fnmatch.h>

#include <algorithm>

namespace morvex::utils {

std::vector<FoundFile> findindir(const std::filesystem::path& folder, const std::string& pattern, bool recursive) {
    std::vector<FoundFile> found;
    std::error_code ignored;
    // With the error code, a folder that cannot be opened gives the end iterator instead of
    // throwing.
    for (std::filesystem::recursive_directory_iterator entry(folder, ignored), end; entry != end; ++entry) {
        if (!recursive) entry.disable_recursion_pending();
        // Without flags, fnmatch lets "*" match "/" too, so "*.gaf" fits a full path.
        if (!entry->is_regular_file() || fnmatch(pattern.c_str(), entry->path().c_str(), 0) != 0) continue;
        const std::string name = entry->path().filename();
        found.push_back({entry->path(), name.substr(0, name.find('.'))});
    }
    std::ranges::sort(found, {}, &FoundFile::path);
    return found;
}

}  // namespace morvex::utils
