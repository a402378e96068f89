#include "tests/support/flood.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "localserver/game/sockets.h"
#include "proto/chat.pb.h"
#include "proto/envelope.pb.h"
#include "proto/session.pb.h"

namespace testkit {
namespace {

using namespace std::chrono_literals;
using localserver::kGates;

/// However fast the peer, a flood ends after this many frames.
constexpr long kMostFloodFrames = 20'000'000;

int connectTo(const std::string& host, bool blocking) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(kGates[0].port)};
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const timeval wait{.tv_sec = 2, .tv_usec = 0};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(descriptor);
        throw std::runtime_error("cannot connect to " + host);
    }
    if (!blocking) {
        const timeval brief{.tv_sec = 0, .tv_usec = 1000};
        setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &brief, sizeof brief);
    }
    return descriptor;
}

std::string frameOf(const google::protobuf::Message& request) {
    protocol::ClientMessage envelope;
    envelope.set_type(localserver::typeOf(request));
    envelope.set_body(request.SerializeAsString());
    return localserver::toFrame(envelope.SerializeAsString());
}

bool sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(sent);
    }
    return true;
}

}  // namespace

localserver::Millis realNow() {
    return std::chrono::system_clock::now().time_since_epoch() / 1ms;
}

ServedInRealTime::ServedInRealTime(localserver::GameServer& server)
    : thread_([this, &server] {
          while (!stopping_) {
              const auto began = std::chrono::steady_clock::now();
              server.poll(realNow());
              std::this_thread::sleep_until(began + 10ms);
          }
      }) {}

ServedInRealTime::~ServedInRealTime() {
    stopping_ = true;
    thread_.join();
}

PlainPlayer::PlainPlayer(const std::string& host) : socket_(connectTo(host, true)) {}

PlainPlayer::~PlainPlayer() {
    close(socket_);
}

void PlainPlayer::logIn(localserver::Accounts& accounts, const std::string& passport) {
    protocol::LoginRequest request;
    request.set_passport(passport);
    request.set_session_id(accounts.loginByChannel(passport).sessionId);
    timedRequest(request);
}

double PlainPlayer::timedRequest(const google::protobuf::Message& request) {
    const std::string type = localserver::typeOf(request);
    const auto start = std::chrono::steady_clock::now();
    if (!sendAll(socket_, frameOf(request))) throw std::runtime_error("the server does not take " + type);
    protocol::ClientMessage reply;
    while (reply.type() != type) reply.ParseFromString(nextEnvelope());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int PlainPlayer::requestMany(const google::protobuf::Message& request, int count) {
    const std::string type = localserver::typeOf(request);
    std::string frames;
    for (int i = 0; i < count; ++i) frames += frameOf(request);
    if (!sendAll(socket_, frames)) throw std::runtime_error("the server does not take " + type);
    int refused = 0;
    for (int answered = 0; answered < count;) {
        protocol::ClientMessage reply;
        reply.ParseFromString(nextEnvelope());
        if (reply.type() != type) continue;
        ++answered;
        if (reply.errorcode() != "SUCCESS") ++refused;
    }
    return refused;
}

std::string PlainPlayer::nextEnvelope() {
    constexpr size_t kLengthBytes = 4;
    for (;;) {
        if (incoming_.size() >= kLengthBytes) {
            const size_t length = ntohl(*reinterpret_cast<const std::uint32_t*>(incoming_.data()));
            if (incoming_.size() >= kLengthBytes + length) {
                std::string envelope = incoming_.substr(kLengthBytes, length);
                incoming_.erase(0, kLengthBytes + length);
                return envelope;
            }
        }
        char chunk[4096];
        const ssize_t size = recv(socket_, chunk, sizeof chunk, 0);
        if (size <= 0) throw std::runtime_error("no reply within two seconds");
        incoming_.append(chunk, size);
    }
}

UnreadFlood::UnreadFlood(const std::string& host) : socket_(connectTo(host, false)) {
    protocol::ReLoginRequest request;
    request.set_passport("veteran");
    std::string burst;
    constexpr int kFramesPerBurst = 64;
    for (int i = 0; i < kFramesPerBurst; ++i) burst += frameOf(request);
    thread_ = std::thread([this, burst] {
        std::string_view unsent;
        while (!stopping_ && frames_ < kMostFloodFrames) {
            if (unsent.empty()) {
                unsent = burst;
                frames_ += kFramesPerBurst;
            }
            const ssize_t sent = send(socket_, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                unsent.remove_prefix(sent);
            } else {
                std::this_thread::sleep_for(100us);
            }
        }
    });
}

UnreadFlood::~UnreadFlood() {
    stopping_ = true;
    thread_.join();
    close(socket_);
}

std::vector<int> halfSentFrames(const std::string& host, int count, std::size_t frameBytes) {
    std::vector<int> sockets;
    const std::string part = localserver::toFrame(std::string(frameBytes, 'x')).substr(0, 4 + frameBytes - 1);
    for (int i = 0; i < count; ++i) {
        sockets.push_back(connectTo(host, false));
        sendAll(sockets.back(), part);
    }
    return sockets;
}

void closeAll(std::vector<int>& sockets) {
    for (const int socket : sockets) close(socket);
    sockets.clear();
}

}  // namespace testkit
