// What the account server answers on every one of its log-in paths.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morvex {

/// A game server that the player may enter.
struct ServerEntry {
    static constexpr int kHot = 2;

    /// Only compared and passed on; a number is kept as its decimal text.
    std::string id;
    std::string name;
    int status = 0;
    /// The number of a badge picture; 0 for none.
    int mark = 0;
    std::string ip;
    int port = 0;
};

struct AccountReply {
    bool success = false;
    std::string session_id;
    std::string username;
    std::string error;
    std::vector<ServerEntry> server_list;
    std::optional<ServerEntry> last_login_server;

    /// Nothing for a text that is no JSON object. A reply with a field of the wrong type is no success, and a server
    /// entry without a usable address is left out.
    static std::optional<AccountReply> parse(const std::string& text);
};

}  // namespace morvex
