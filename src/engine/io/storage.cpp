/*
 * Keeps a map of strings in memory and mirrors it to a text file with one escaped "key=value" line
 * per entry. The constructor loads the file, the setters touch only the map, and `flush` or the
 * destructor writes everything back.
 */
#include "engine/io/storage.h"

#include <fmt/core.h>

#include <charconv>
#include <sstream>

#include "engine/core/faults.h"
#include "engine/io/file_utils.h"
#include "engine/io/percent_encoding.h"

namespace engine {

Storage::Storage(std::filesystem::path file) : file_(std::move(file)) {
    trap([this] { load(); });
}

Storage::~Storage() {
    // An exception that left the destructor would end the program.
    trap([this] { flush(); });
}

void Storage::load() {
    if (!std::filesystem::exists(file_)) return;
    std::istringstream lines(readFile(file_));
    for (std::string line; std::getline(lines, line);) {
        // Escaped keys hold no "=", so the first one is the separator. If a key occurs twice, the
        // later line wins.
        if (const size_t equals = line.find('='); equals != line.npos) {
            values_[percentDecode(line.substr(0, equals))] = percentDecode(line.substr(equals + 1));
        } else {
            reportFault(fmt::format("{}: a damaged line is skipped", file_.string()));
        }
    }
}

std::string Storage::getString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string(fallback) : found->second;
}

int Storage::getInteger(std::string_view key, int fallback) const {
    const std::string text = getString(key);
    const char* end = text.data() + text.size();
    int value = 0;
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be a number in range: "12" passes, while "12px", an empty text and an
    // overflowing number give the fallback.
    return result.ec == std::errc() && result.ptr == end ? value : fallback;
}

void Storage::setString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = value;
    changed_ = true;
}

void Storage::setInteger(std::string_view key, int value) {
    setString(key, std::to_string(value));
}

void Storage::flush() {
    if (!changed_) return;
    std::string lines;
    for (const auto& [key, value] : values_) lines += fmt::format("{}={}\n", percentEncode(key), percentEncode(value));
    writeFile(file_, lines);
    // Cleared only after the write, so that a later `flush` tries again when `writeFile` throws.
    changed_ = false;
}

}  // namespace engine
