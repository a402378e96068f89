// The game port's sockets. Nothing here ever waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "rules/frame.h"

namespace localserver {

/// Owns a file descriptor.
class Socket {
public:
    explicit Socket(int descriptor = -1) : descriptor_(descriptor) {}
    Socket(Socket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Socket& operator=(Socket other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    ~Socket();

    int descriptor() const { return descriptor_; }
    explicit operator bool() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

/// Throws when the host is no loopback address or the port is taken.
Socket listenOn(const std::string& host, int port);
/// An empty socket when nobody is waiting.
Socket acceptFrom(const Socket& listener);
/// The peer's IPv4 address as a number, or 0.
std::uint32_t peerAddressOf(const Socket& socket);

using rules::toFrame;

/// A connection that carries frames.
class FrameStream {
public:
    explicit FrameStream(Socket socket) : socket_(std::move(socket)) {}

    bool isOpen() const { return static_cast<bool>(socket_); }
    void close() { socket_ = Socket(); }

    /// The next whole envelope. The stream closes when the peer has gone or announces an absurd length.
    std::optional<std::string> receive();
    void queue(std::string_view bytes) { outgoing_ += bytes; }
    /// Sends as much as the socket takes, and tells whether it took anything.
    bool flush();

    /// Whether the peer has begun a frame that has not yet arrived whole.
    bool holdsPartOfAFrame() const { return !incoming_.empty(); }
    /// The bytes queued that the peer has not taken yet.
    std::size_t unsent() const { return outgoing_.size(); }
    /// All that the stream holds in memory, both ways.
    std::size_t buffered() const { return incoming_.size() + outgoing_.size(); }

private:
    std::optional<std::string> takeEnvelope();

    Socket socket_;
    std::string incoming_;
    std::string outgoing_;
};

}  // namespace localserver
