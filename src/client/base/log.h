// The program's log.
#pragma once

#include <fmt/printf.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "client/base/current.h"

namespace morvex {

/// While it exists, log lines go to its file, and so does every fault that the error trap catches.
class Log : public Current<Log> {
public:
    Log(std::filesystem::path file, bool toConsole);

    /// Opens the file on first use. One that cannot be opened silently takes nothing for the rest of the run.
    void append(std::string_view text);
    bool printsToConsole() const { return toConsole_; }
    /// True only the first time that this line is asked about in the log's life.
    bool isNew(const std::string& line) { return said_.insert(line).second; }

private:
    std::filesystem::path path_;
    bool toConsole_;
    std::optional<std::ofstream> file_;
    std::set<std::string> said_;
    engine::FaultListener errorTrap_;
};

/// Only a literal converts to this, so that text from outside can never be the format.
struct LogFormat {
    consteval LogFormat(const char* literal) : text(literal) {
        if (text.find("{}") != text.npos) throw "cclog formats like printf: write %s or %d";
    }
    std::string_view text;
};

void logLine(std::string line);

/// A text that may come from outside, made fit for one log line: line breaks and other control characters are
/// escaped, and whatever lies beyond `kLongestLoggedText` bytes is cut off and counted.
std::string oneLine(std::string_view text);
inline constexpr std::size_t kLongestLoggedText = 2048;

/// Every text goes in as `oneLine`, so that no value can write a line that looks like one of ours.
template <class Value>
decltype(auto) loggable(const Value& value) {
    if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
        return oneLine(value);
    } else {
        return (value);
    }
}

/// Prints a line and appends it to the log file. Formats like printf, and "%s" takes strings of every kind.
/// Passwords, session ids and raw HTTP replies must never be passed to it.
template <class... Values>
void cclog(LogFormat format, const Values&... values) {
    logLine(fmt::sprintf(format.text, loggable(values)...));
}

/// As `cclog`, but a line already logged is not logged again: for what every redraw of a screen would meet anew.
template <class... Values>
void cclogOnce(LogFormat format, const Values&... values) {
    std::string line = fmt::sprintf(format.text, loggable(values)...);
    if (!Log::exists() || Log::current().isNew(line)) logLine(std::move(line));
}

namespace utils {

/// Appends the text to the log file as it is.
void log2File(std::string_view text);

}  // namespace utils
}  // namespace morvex
