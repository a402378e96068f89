/*
 * Writes log text to the console and to a file. `logLine` serves both, `log2File` only the file,
 * and both work before a `Log` exists.
 */
#include "client/public/log.h"

#include <iostream>

namespace morvex {
namespace {

void logFault(const engine::Fault& fault) {
    cclog("----------------------------------------");
    cclog("CLIENT ERROR: %s\n", fault.message);
    cclog("%s", fault.stackTrace);
    cclog("----------------------------------------");
}

}  // namespace

Log::Log(std::filesystem::path file, bool toConsole)
    : path_(std::move(file)), toConsole_(toConsole), errorTrap_(logFault) {}

void Log::append(std::string_view text) {
    // Opened with the first text, so a log that is never written to creates no file. Earlier
    // content is kept, and flushing each text preserves it if the program crashes.
    if (!file_) file_.emplace(path_, std::ios::app | std::ios::binary);
    *file_ << text << std::flush;
}

void logLine(std::string line) {
    line += '\n';
    // Without a `Log` the console is the only place left for the line.
    if (!Log::exists() || Log::current().printsToConsole()) std::cout << line << std::flush;
    utils::log2File(line);
}

void utils::log2File(std::string_view text) {
    if (Log::exists()) Log::current().append(text);
}

}  // namespace morvex
