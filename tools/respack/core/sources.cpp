/*
 * Reads files below one root folder and notes in inputs_ a fingerprint of what it met: the content
 * of a file, the names in a folder, or an empty text where look found no file. Contents come
 * through read, which throws on failure. exists and list go through look, which answers from
 * inputs_ when it can.
 */
#include "respack/core/sources.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace respack {

namespace fs = std::filesystem;

std::string fingerprint(std::string_view content) {
    return fmt::format("{:x}", std::hash<std::string_view>{}(content));
}

std::string Sources::read(const std::string& path) {
    const fs::path file = root_ / path;
    if (!fs::is_regular_file(file)) throw std::runtime_error(path + ": no such file");
    std::string content(fs::file_size(file), '\0');
    if (!std::ifstream(file, std::ios::binary).read(content.data(), std::ssize(content))) {
        throw std::runtime_error(path + ": cannot be read");
    }
    // Comes last, so a failed read leaves no entry. Reading again replaces the old fingerprint,
    // which look alone would not do.
    inputs_[path] = fingerprint(content);
    return content;
}

Json Sources::readJson(const std::string& path) {
    return within(path, [&] { return Json::parse(read(path), nullptr, true, /*ignore_comments=*/true); });
}

bool Sources::exists(const std::string& path) {
    return !look(path).empty();
}

std::vector<std::string> Sources::list(const std::string& folder, std::string_view ending) {
    look(folder + "/");
    std::vector<std::string> files = filesBelow(folder);
    std::erase_if(files, [&](const std::string& file) { return !file.ends_with(ending); });
    return files;
}

const std::string& Sources::look(const std::string& input) {
    if (const auto known = inputs_.find(input); known != inputs_.end()) return known->second;
    if (input.ends_with('/')) {
        std::string names;
        for (const std::string& file : filesBelow(input)) names += file + '\n';
        // Only names count: a file added, removed or renamed changes this, an edit inside one does
        // not.
        inputs_[input] = fingerprint(names);
    } else if (fs::is_regular_file(root_ / input)) {
        read(input);
    }
    return inputs_[input];
}

std::vector<std::string> Sources::filesBelow(const std::string& folder) const {
    std::vector<std::string> files;
    if (!fs::is_directory(root_ / folder)) return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_ / folder)) {
        const bool hidden = entry.path().filename().string().starts_with('.');
        if (entry.is_regular_file() && !hidden) files.push_back(entry.path().lexically_relative(root_).string());
    }
    // The order of a directory walk is unspecified; unsorted, the same folder could give another
    // fingerprint.
    std::ranges::sort(files);
    return files;
}

std::string folderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

std::string nameBelow(const std::string& path, std::string_view folder, std::string_view ending) {
    // Folder and ending are cut off by length, not compared: "a/b/c.svg" keeps 9 - 1 - 1 - 4 = 3
    // characters from index 2.
    return path.substr(folder.size() + 1, path.size() - folder.size() - 1 - ending.size());
}

}  // namespace respack
