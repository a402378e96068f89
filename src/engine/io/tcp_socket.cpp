/*
 * Connects, sends and receives over non-blocking sockets, driven by repeated calls. The
 * constructor gets the addresses, at once or on a detached thread; `connect` then starts an
 * attempt or checks the running one, and moves on to the next address after a failure. Bytes
 * written before the connection stands wait in `unsent_` until a `write` or `flush` that follows
 * it.
 */
#include "engine/io/tcp_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr int kHighestPort = 65535;

struct Address {
    sockaddr_storage storage;
    socklen_t length;
};

std::vector<Address> resolve(const std::string& host, int port, int flags) {
    const addrinfo hints{.ai_flags = flags | AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return {};
    std::vector<Address> addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        Address& address = addresses.emplace_back(Address{.length = entry->ai_addrlen});
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
    }
    freeaddrinfo(found);
    return addresses;
}

void switchOn(int descriptor, int level, int option) {
    const int on = 1;
    setsockopt(descriptor, level, option, &on, sizeof on);
}

}  // namespace

/// Shared with the looking-up thread, which may outlive the socket.
struct TcpSocket::Lookup {
    std::vector<Address> addresses;
    std::atomic<bool> done = false;
};

TcpSocket::TcpSocket(const std::string& host, int port) : lookup_(std::make_shared<Lookup>()) {
    // With a port out of range `done` stays false, so `connect` keeps returning false.
    if (port <= 0 || port > kHighestPort) return;
    lookup_->addresses = resolve(host, port, AI_NUMERICHOST);
    lookup_->done = !lookup_->addresses.empty();
    if (lookup_->done) return;
    std::thread([lookup = lookup_, host, port] {
        lookup->addresses = resolve(host, port, 0);
        // Set last: the atomic store publishes the addresses to the thread that reads `done`. It
        // is set even when the lookup found nothing.
        lookup->done = true;
    }).detach();
}

TcpSocket::~TcpSocket() {
    closeDescriptor();
}

bool TcpSocket::connect() {
    // An open descriptor means an attempt is under way, so a new one starts only without it. Once
    // true, the result stays true.
    if (!connected_) connected_ = (descriptor_ >= 0 || startAttempt()) && attemptSucceeded();
    return connected_;
}

bool TcpSocket::startAttempt() {
    if (!lookup_->done || lookup_->addresses.empty()) return false;
    // Attempts go round the list: with two addresses they take the first, the second, then the
    // first again.
    const Address& address = lookup_->addresses[attempts_++ % lookup_->addresses.size()];
    descriptor_ = socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor_ < 0) return false;
    switchOn(descriptor_, IPPROTO_TCP, TCP_NODELAY);
    switchOn(descriptor_, SOL_SOCKET, SO_KEEPALIVE);
    if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) return true;
    // EINPROGRESS is the normal answer of a non-blocking connect, and the descriptor is kept for
    // `attemptSucceeded`.
    if (errno != EINPROGRESS) closeDescriptor();
    return descriptor_ >= 0;
}

bool TcpSocket::attemptSucceeded() {
    pollfd request{.fd = descriptor_, .events = POLLOUT};
    // The zero timeout makes this a mere look. Nothing ready means the attempt is still running.
    if (poll(&request, 1, 0) <= 0) return false;
    int failure = 0;
    socklen_t length = sizeof failure;
    // A failed attempt becomes ready too; only SO_ERROR tells it from a success.
    if (getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0) return true;
    closeDescriptor();
    return false;
}

void TcpSocket::write(std::string_view bytes) {
    unsent_ += bytes;
    flush();
}

void TcpSocket::flush() {
    while (connected_ && !unsent_.empty()) {
        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t sent = send(descriptor_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            unsent_.erase(0, sent);
        } else if (errno == EAGAIN || errno == EINTR) {
            return;
        } else {
            // The connection is broken, so the rest is dropped, which also ends the loop.
            unsent_.clear();
        }
    }
}

std::string TcpSocket::read(size_t limit) {
    int available = 0;
    // Asking for the count first sizes the buffer and avoids a wait. A connection closed by the
    // other side looks the same as one with nothing to read.
    if (!connected_ || ioctl(descriptor_, FIONREAD, &available) != 0 || available <= 0) return {};
    std::string bytes(std::min<size_t>(limit, available), '\0');
    bytes.resize(std::max<ssize_t>(recv(descriptor_, bytes.data(), bytes.size(), 0), 0));
    return bytes;
}

void TcpSocket::shutdown() {
    if (descriptor_ >= 0) ::shutdown(descriptor_, SHUT_RDWR);
}

void TcpSocket::closeDescriptor() {
    if (descriptor_ >= 0) close(descriptor_);
    // Prevents a second close and lets `connect` start a new attempt.
    descriptor_ = -1;
}

}  // namespace engine
