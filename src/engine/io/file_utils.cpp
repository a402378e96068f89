/*
 * Finds resources by name along an ordered list of folders, and reads and writes whole files.
 * Names pass staysInside before they are joined to a folder, while readFile and writeFile take
 * full paths and leave that check to their callers.
 */
#include "engine/io/file_utils.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/faults.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool writeAll(int file, std::string_view content) {
    // One write may take just part of the content, so the rest is tried again; an interrupted call
    // (EINTR) is repeated.
    while (!content.empty()) {
        const ssize_t written = ::write(file, content.data(), content.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) content.remove_prefix(written);
    }
    return true;
}

}  // namespace

FileUtils::FileUtils(fs::path installFolder, fs::path writableFolder)
    : installFolder_(std::move(installFolder)), writableFolder_(std::move(writableFolder)) {
    fs::create_directories(writableFolder_);
}

void FileUtils::addSearchPath(const fs::path& folder) {
    // Erasing first means that a folder added twice moves to the end instead of being searched
    // twice.
    std::erase(searchPaths_, installFolder_ / folder);
    searchPaths_.push_back(installFolder_ / folder);
}

void FileUtils::addSearchPathAtFront(const fs::path& folder) {
    std::erase(searchPaths_, installFolder_ / folder);
    searchPaths_.insert(searchPaths_.begin(), installFolder_ / folder);
}

void FileUtils::removeSearchPath(const fs::path& folder) {
    std::erase(searchPaths_, installFolder_ / folder);
}

std::optional<fs::path> FileUtils::find(std::string_view name) const {
    if (!staysInside(name)) return {};
    // The first folder that has the file wins, so a folder added at the front overrides the
    // others.
    for (const fs::path& folder : searchPaths_) {
        std::error_code ignored;
        if (fs::path path = folder / name; fs::is_regular_file(path, ignored)) return path;
    }
    return {};
}

std::string FileUtils::read(std::string_view name) const {
    const auto path = find(name);
    if (!path) throw Error(fmt::format("{}: no such resource", name));
    return readFile(*path);
}

bool staysInside(std::string_view name) {
    const fs::path path(name);
    // Parts of the path are compared whole: "a..b" passes, while "a/../b" is refused although it
    // would stay inside. A NUL is refused because system calls would end the name there.
    return !name.empty() && name.find('\0') == name.npos && path.is_relative() &&
           std::find(path.begin(), path.end(), "..") == path.end();
}

std::string readFile(const fs::path& path) {
    std::error_code failure;
    const auto size = fs::file_size(path, failure);
    std::string content(failure ? 0 : size, '\0');
    std::ifstream file(path, std::ios::binary);
    if (failure || !file.read(content.data(), content.size())) {
        throw Error(fmt::format("{}: cannot be read", path.string()));
    }
    return content;
}

void writeFile(const fs::path& path, std::string_view content) {
    // Written under another name and renamed once synced, so that a failed write leaves the old
    // file as it was.
    const std::string aside = path.string() + ".new";
    const int file = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = file >= 0 && writeAll(file, content) && ::fsync(file) == 0;
    // Saved at once, as close may change errno.
    const int reason = errno;
    if (file >= 0) ::close(file);
    if (!written) throw Error(fmt::format("{}: cannot be written: {}", path.string(), std::strerror(reason)));
    fs::rename(aside, path);
}

}  // namespace engine
