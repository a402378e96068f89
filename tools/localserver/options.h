// How a local server is set up.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace localserver {

/// Unix time, or a length of time, in milliseconds.
using Millis = std::int64_t;
constexpr Millis kSecond = 1000;
constexpr Millis kMinute = 60 * kSecond;
constexpr Millis kDay = 24 * 60 * kMinute;

constexpr int kAccountPort = 8991;

/// An entry of the server list. All of them lead into the same world.
struct Gate {
    int id;
    const char* name;
    int status;  // 2 is hot
    int mark;
    int port;
};
inline constexpr std::array kGates = {Gate{1, "一区 桃园结义", 2, 0, 8992}, Gate{2, "二区 群雄逐鹿", 1, 0, 8993},
                                      Gate{3, "三区 三分天下", 1, 1, 8994}};

struct Options {
    /// An address of 127.0.0.0/8. The ports are fixed, so servers that run side by side take different addresses.
    std::string host = "127.0.0.1";
    std::filesystem::path dataFolder;
    /// While this file exists it is offered as the update package.
    std::filesystem::path package;
    std::uint32_t seed = 1;
    /// Days begin at midnight of this time zone.
    Millis utcOffset = 0;
    /// Hashes passwords at the lowest cost there is.
    bool cheapHashes = false;
    /// Keeps every request for `GameServer::requests`.
    bool recordRequests = false;
    /// Answers the developer panel's grants, which it refuses otherwise.
    bool developer = false;
    /// Lords in the game at once, on all gates together.
    std::size_t mostLords = 1000;
};

}  // namespace localserver
