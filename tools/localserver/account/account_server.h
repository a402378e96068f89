// The account web server: log-in, registration and the channels' log-in over HTTP.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

    /// For tests: answers the next log-in or registration on that path with this, and leaves it unhandled.
    void script(const std::string& path, std::string body, int status = 200);

private:
    struct Answer {
        std::string body;
        int status;
    };

    std::optional<Answer> takeScript(const std::string& path);
    void addPaths();
    void addUpdatePaths(const std::filesystem::path& package);

    /// Ends each connection of the account port that has lasted longer than a whole request may, however steadily it
    /// trickles. The library's own time-outs count each read afresh.
    void watchDeadlines();

    Accounts& accounts_;
    std::string host_;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool stopping_ = false;
    std::thread watcher_;
    std::mutex scriptsMutex_;
    std::map<std::string, Answer> scripts_;
    std::unique_ptr<httplib::Server> http_;
    std::thread listener_;
};

}  // namespace localserver
