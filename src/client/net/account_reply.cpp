/*
 * Reads the account server's JSON reply into typed fields and tolerates missing or odd values.
 * Text that is no JSON object gives no reply at all, while a bad field falls back to an empty or
 * zero value. Server entries that lack an address or a usable port are left out.
 */
#include "client/net/account_reply.h"

#include <nlohmann/json.hpp>

#include "client/text/strings.h"

namespace morvex {
namespace {

using Json = nlohmann::json;

constexpr int kHighestPort = 65535;

/// Null when it is missing, or when `object` is none.
const Json& member(const Json& object, const char* name) {
    // Static, so that the returned reference stays valid after the call.
    static const Json kMissing;
    return object.contains(name) ? object[name] : kMissing;
}

// Accepts ids sent as numbers too: 12 becomes "12". Other kinds, null included, become empty text.
std::string toText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.is_number() ? value.dump() : "";
}

/// Ports, marks and states are all small; anything else reads as 0.
int toSmallInteger(const Json& value) {
    const double number = toNumber(toText(value)).value_or(0);
    // The range is checked before the cast, as converting a double that does not fit an int is
    // undefined. A port of 70000 becomes 0, which makes `toServerEntry` drop the server.
    return number >= 0 && number <= kHighestPort ? static_cast<int>(number) : 0;
}

std::optional<ServerEntry> toServerEntry(const Json& object) {
    ServerEntry entry{.id = toText(member(object, "id")),
                      .name = toText(member(object, "name")),
                      .status = toSmallInteger(member(object, "status")),
                      .mark = toSmallInteger(member(object, "mark")),
                      .ip = toText(member(object, "ip")),
                      .port = toSmallInteger(member(object, "port"))};
    if (entry.ip.empty() || entry.port == 0) return {};
    return entry;
}

bool isTextOrMissing(const Json& value) {
    return value.is_string() || value.is_null();
}

}  // namespace

std::optional<AccountReply> AccountReply::parse(const std::string& text) {
    const Json object = Json::parse(text, nullptr, false);
    if (!object.is_object()) return {};
    const Json& sessionId = member(object, "session_id");
    const Json& username = member(object, "username");
    AccountReply reply{
        .success = member(object, "success") == true && isTextOrMissing(sessionId) && isTextOrMissing(username),
        .session_id = toText(sessionId),
        .username = toText(username),
        .error = toText(member(object, "error")),
        .last_login_server = toServerEntry(member(object, "last_login_server"))};
    if (const Json& servers = member(object, "server_list"); servers.is_array()) {
        for (const Json& server : servers) {
            if (auto entry = toServerEntry(server)) reply.server_list.push_back(std::move(*entry));
        }
    }
    return reply;
}

}  // namespace morvex
