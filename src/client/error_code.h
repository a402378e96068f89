// What the game server's error codes say to the player.
#pragma once

#include <string>
#include <string_view>

#include "client/base/log.h"
#include "client/net/reply.h"

namespace morvex {

/// The code's text: empty for "SUCCESS", and a general one for a code that this client does not know.
std::string ErrorCode(std::string_view code);

/// Shows the code's text as a short notice.
void ShowError(std::string_view code);

/// How most reply handlers begin: logs the code, and shows it unless it is "SUCCESS".
template <class Body>
bool succeeded(const Reply<Body>& reply) {
    cclog("error_code %s", reply.errorCode());
    if (!reply) ShowError(reply.errorCode());
    return static_cast<bool>(reply);
}

}  // namespace morvex
