/*
 * Answers HTTP requests with prepared texts over a hand-worked TCP peer. Serving polls the client
 * and this server in turn on one thread, gathering bytes until a request is whole, then recording
 * it, answering by its path and hanging up.
 */
#include "tests/support/web_peer.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "tests/support/real_time.h"

namespace testkit {
namespace {

bool isWhole(const std::string& request) {
    constexpr std::string_view kHeadEnd = "\r\n\r\n";
    constexpr std::string_view kLength = "Content-Length: ";
    const size_t headEnd = request.find(kHeadEnd);
    if (headEnd == request.npos) return false;
    const size_t length = request.find(kLength);
    // Without the header, find gives npos, which is not below headEnd, so the body counts as
    // empty.
    const size_t bodySize = length < headEnd ? std::stoul(request.substr(length + kLength.size())) : 0;
    return request.size() >= headEnd + kHeadEnd.size() + bodySize;
}

}  // namespace

std::string WebPeer::url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", peer_.port(), path);
}

void WebPeer::answer(const std::string& path, const std::string& body, int status, size_t missingBytes) {
    // A body of 5 bytes with 3 missing announces 8, so the hang-up cuts it short.
    answers_[path] = fmt::format("HTTP/1.1 {} -\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}", status,
                                 body.size() + missingBytes, body);
}

void WebPeer::serve(engine::HttpClient& client) {
    EXPECT_TRUE(eventually([&] {
        client.poll();
        poll();
        return client.pendingCount() == 0;
    }));
}

void WebPeer::poll() {
    arriving_ += peer_.read();
    if (!isWhole(arriving_)) return;
    std::string method, path;
    std::istringstream(arriving_) >> method >> path;
    // Recorded and cleared before the lookup, so a request without an answer is still listed and
    // its connection stays open.
    requests_.push_back(std::exchange(arriving_, {}));
    if (!answers_.contains(path)) return;
    peer_.write(answers_[path]);
    peer_.hangUp();
}

}  // namespace testkit
