// The account web server: log-in, registration and the channels' log-in over HTTP.
#pragma once

#include <memory>
#include <thread>

#include "localserver/account/accounts.h"

namespace httplib {
class Server;
}

namespace localserver {

/// Answers from its own threads for as long as it exists.
class AccountServer {
public:
    /// Throws when the port is taken.
    AccountServer(Accounts& accounts, const Options& options);
    ~AccountServer();

private:
    void addPaths();
    void addUpdatePaths(const std::filesystem::path& package);

    Accounts& accounts_;
    std::string host_;
    std::unique_ptr<httplib::Server> http_;
    std::thread listener_;
};

}  // namespace localserver
