// Reading the pack's sources, in a way that remembers what was read.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace respack {

/// Keeps members in the order in which they were written.
using Json = nlohmann::ordered_json;

/// Runs `work`, and puts `place` (a file, a row) in front of the message of whatever it throws.
template <class Work>
auto within(std::string_view place, Work&& work) {
    try {
        return work();
    } catch (const std::exception& error) {
        const std::string prefix = std::string(place) + ": ";
        if (std::string_view(error.what()).starts_with(prefix)) throw;
        throw std::runtime_error(prefix + error.what());
    }
}

/// A short text that changes when `content` does.
std::string fingerprint(std::string_view content);

/// The folder of sources. All paths are relative to it, and all errors name the file.
class Sources {
public:
    explicit Sources(std::filesystem::path root) : root_(std::move(root)) {}

    std::string read(const std::string& path);
    /// Comments are allowed.
    Json readJson(const std::string& path);
    bool exists(const std::string& path);
    /// The files at any depth below `folder` whose names end in `ending`, sorted.
    std::vector<std::string> list(const std::string& folder, std::string_view ending = "");

    /// Everything that was looked at, with its fingerprint at the time. A folder's name ends in a slash.
    const std::map<std::string, std::string>& inputs() const { return inputs_; }
    /// The present fingerprint of such an input.
    const std::string& look(const std::string& input);

private:
    std::vector<std::string> filesBelow(const std::string& folder) const;

    std::filesystem::path root_;
    std::map<std::string, std::string> inputs_;
};

/// "a/b" of "a/b/c.svg".
std::string folderOf(const std::string& path);
/// "b/c" of "a/b/c.svg", given "a" and ".svg".
std::string nameBelow(const std::string& path, std::string_view folder, std::string_view ending = "");

}  // namespace respack
