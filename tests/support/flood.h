// A local server on the real clock, an ordinary player who times his replies, and peers that misbehave.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "localserver/local_server.h"

namespace testkit {

/// Polls the game server from its own thread as the `localserver` program does, until it is destroyed. Meanwhile
/// nobody else may touch the game server.
class ServedInRealTime {
public:
    explicit ServedInRealTime(localserver::GameServer& server);
    ~ServedInRealTime();
    ServedInRealTime(const ServedInRealTime&) = delete;
    ServedInRealTime& operator=(const ServedInRealTime&) = delete;

private:
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

localserver::Millis realNow();

/// A blocking connection to the first gate that waits at most two seconds for anything.
class PlainPlayer {
public:
    explicit PlainPlayer(const std::string& host);
    ~PlainPlayer();
    PlainPlayer(const PlainPlayer&) = delete;
    PlainPlayer& operator=(const PlainPlayer&) = delete;

    /// Logs in as the channel account, with a session from the account list.
    void logIn(localserver::Accounts& accounts, const std::string& passport);
    /// Milliseconds from sending a request to its reply; pushes on the way are skipped. Throws when none comes.
    double timedRequest(const google::protobuf::Message& request);
    /// Sends the request that many times at once and waits for all the replies; tells how many were refused.
    int requestMany(const google::protobuf::Message& request, int count);

private:
    std::string nextEnvelope();

    int socket_ = -1;
    std::string incoming_;
};

/// A connection that sends small "ReLogin" frames as fast as the server takes them and never reads a reply, for
/// as long as it exists, from its own thread.
class UnreadFlood {
public:
    explicit UnreadFlood(const std::string& host);
    ~UnreadFlood();
    UnreadFlood(const UnreadFlood&) = delete;
    UnreadFlood& operator=(const UnreadFlood&) = delete;

    long framesSent() const { return frames_; }

private:
    int socket_ = -1;
    std::atomic<bool> stopping_ = false;
    std::atomic<long> frames_ = 0;
    std::thread thread_;
};

/// Opens that many connections to the first gate; each announces a frame of that size and sends all of it but its
/// last byte. Connections that the server has closed are kept too.
std::vector<int> halfSentFrames(const std::string& host, int count, std::size_t frameBytes);
void closeAll(std::vector<int>& sockets);

}  // namespace testkit
