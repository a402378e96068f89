// What all log-in roads do with the account server's answers, and what the form remembers.
#pragma once

#include "client/net/http.h"

namespace morvex::account {

/// Takes the session from a successful reply, and shows the server list.
void enter(const AccountReply& reply);
/// Shows the tip, and logs the server's reason.
void refuse(const AccountReply& reply, const std::string& tip);
void logFailure(const http::Failure& failure);

struct Credentials {
    std::string name;
    std::string password;
};

/// Those of the last successful log-in or registration. A password that cannot be decrypted is empty.
Credentials remembered();
void remember(const Credentials& credentials);

}  // namespace morvex::account
