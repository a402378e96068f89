/*
 * Carries each log line to the console and to the log file. The formatting functions clean their
 * values with oneLine and end in logLine, which adds the line break; faults arrive through the
 * log's trap and take the same road.
 */
#include "client/base/log.h"

#include <fmt/core.h>

#include <iostream>

#include "engine/core/utf8.h"

namespace morvex {
namespace {

void logFault(const engine::Fault& fault) {
    cclog("----------------------------------------");
    cclog("CLIENT ERROR: %s\n", fault.message);
    // The trace is the program's own, one frame a line.
    logLine(fault.stackTrace);
    cclog("----------------------------------------");
}

std::string escaped(char32_t character) {
    switch (character) {
        case U'\n': return "\\n";
        case U'\r': return "\\r";
        case U'\t': return "\\t";
        case U'\\': return "\\\\";
        default: break;
    }
    const bool isControl =
        character < U' ' || (character >= 0x7f && character < 0xa0) || character == 0x2028 || character == 0x2029;
    if (!isControl) return engine::utf8::encode(std::u32string(1, character));
    return character < 0x100 ? fmt::format("\\x{:02x}", static_cast<unsigned>(character))
                             : fmt::format("\\u{:04x}", static_cast<unsigned>(character));
}

}  // namespace

std::string oneLine(std::string_view text) {
    // The cut counts bytes, not characters, so it may fall inside a multi-byte character. A text
    // of 3000 bytes ends in "... (952 bytes more)".
    const std::string_view kept = text.substr(0, kLongestLoggedText);
    std::string line;
    line.reserve(kept.size());
    for (const char32_t character : engine::utf8::decode(kept)) line += escaped(character);
    if (kept.size() < text.size()) line += fmt::format("... ({} bytes more)", text.size() - kept.size());
    return line;
}

// The trap is declared last among the members, so it is the first to go when the log is destroyed,
// while the file is still there.
Log::Log(std::filesystem::path file, bool toConsole)
    : path_(std::move(file)), toConsole_(toConsole), errorTrap_(logFault) {}

void Log::append(std::string_view text) {
    // Appending keeps the lines of earlier runs, and the flush after each text keeps the latest
    // ones if the program crashes.
    if (!file_) file_.emplace(path_, std::ios::app | std::ios::binary);
    *file_ << text << std::flush;
}

void logLine(std::string line) {
    line += '\n';
    // Without a Log, before it is built or after it is gone, the console is the only place a line
    // can go.
    if (!Log::exists() || Log::current().printsToConsole()) std::cout << line << std::flush;
    utils::log2File(line);
}

void utils::log2File(std::string_view text) {
    if (Log::exists()) Log::current().append(text);
}

}  // namespace morvex
