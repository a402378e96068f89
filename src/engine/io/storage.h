// The few values that the game keeps on this device between runs.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// Keys and values may hold any bytes. They all lie in one file, which only the user can read.
class Storage {
public:
    /// Reads the file when there is one. A damaged line is reported and skipped.
    explicit Storage(std::filesystem::path file);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    /// The fallback also stands in for a value that is no integer.
    int getInteger(std::string_view key, int fallback = 0) const;
    void setString(std::string_view key, std::string_view value);
    void setInteger(std::string_view key, int value);

    /// Writes all changes as one, so that a kill leaves either all of them or none. Throws when it cannot.
    void flush();

private:
    void load();

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool changed_ = false;
};

}  // namespace engine
