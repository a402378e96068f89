// A web server that says what a test tells it to.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/io/http_client.h"
#include "tests/support/tcp_peer.h"

namespace testkit {

/// Takes one request at a time.
class WebPeer {
public:
    std::string url(std::string_view path) const;

    /// A path without an answer is never answered. With `missingBytes` the connection ends that much too early.
    void answer(const std::string& path, const std::string& body, int status = 200, size_t missingBytes = 0);

    /// Serves until the client has nothing pending.
    void serve(engine::HttpClient& client);

    /// The whole requests, head and body.
    const std::vector<std::string>& requests() const { return requests_; }

private:
    void poll();

    TcpPeer peer_;
    std::map<std::string, std::string> answers_;
    std::vector<std::string> requests_;
    std::string arriving_;
};

}  // namespace testkit
