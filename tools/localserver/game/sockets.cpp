/*
 * Opens non-blocking IPv4 TCP sockets on loopback addresses and cuts their byte streams into
 * frames that start with their length. Received bytes gather in one buffer until a whole frame can
 * be taken from its front; queued bytes wait in another until the socket accepts them. A call that
 * would block leaves both buffers as they are for the next try, while any other socket error
 * closes the stream.
 */
#include "localserver/game/sockets.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

namespace localserver {
namespace {

using rules::kFrameLengthBytes;

/// Far above any request of the game; with the cap on connections it bounds what half-sent frames can hold.
constexpr std::size_t kLongestRequest = 256 << 10;

void switchOn(const Socket& socket, int level, int option) {
    const int yes = 1;
    setsockopt(socket.descriptor(), level, option, &yes, sizeof yes);
}

bool mayTryAgain() {
    // Neither error means a broken connection: there is nothing to do just now, or a signal cut
    // the call short.
    return errno == EAGAIN || errno == EINTR;
}

}  // namespace

Socket::~Socket() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

Socket listenOn(const std::string& host, int port) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    const bool parsed = inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1;
    if (!parsed || ntohl(address.sin_addr.s_addr) >> IN_CLASSA_NSHIFT != IN_LOOPBACKNET) {
        throw std::invalid_argument(host + " is not a loopback address");
    }
    Socket listener(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // Without this, a restart could fail to bind while old connections on the port linger in
    // TIME_WAIT.
    switchOn(listener, SOL_SOCKET, SO_REUSEADDR);
    if (bind(listener.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.descriptor(), SOMAXCONN) != 0) {
        throw std::system_error(errno, std::generic_category(), fmt::format("cannot listen on {}:{}", host, port));
    }
    return listener;
}

Socket acceptFrom(const Socket& listener) {
    Socket peer(accept4(listener.descriptor(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    // Small frames go out at once instead of waiting to be merged with later ones.
    if (peer) switchOn(peer, IPPROTO_TCP, TCP_NODELAY);
    return peer;
}

std::uint32_t peerAddressOf(const Socket& socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getpeername(socket.descriptor(), reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohl(address.sin_addr.s_addr);
}

std::optional<std::string> FrameStream::receive() {
    while (isOpen()) {
        // Frames already buffered come out before more is read, so those that arrived ahead of the
        // peer's hang-up are still delivered.
        if (auto envelope = takeEnvelope()) return envelope;
        std::array<char, 4096> chunk;
        const ssize_t size = recv(socket_.descriptor(), chunk.data(), chunk.size(), 0);
        if (size < 0 && mayTryAgain()) break;
        if (size > 0) {
            incoming_.append(chunk.data(), size);
        } else {
            close();
        }
    }
    return std::nullopt;
}

std::optional<std::string> FrameStream::takeEnvelope() {
    if (incoming_.size() < kFrameLengthBytes) return std::nullopt;
    const std::size_t length = rules::frameLength(incoming_);
    // Checked as soon as the length is known, before the body is gathered.
    if (length > kLongestRequest) close();
    if (!isOpen() || incoming_.size() < kFrameLengthBytes + length) return std::nullopt;
    std::string envelope = incoming_.substr(kFrameLengthBytes, length);
    // With four length bytes, a length of 10 and 20 bytes held, 14 go and 6 stay as the start of
    // the next frame.
    incoming_.erase(0, kFrameLengthBytes + length);
    return envelope;
}

bool FrameStream::flush() {
    if (!isOpen() || outgoing_.empty()) return false;
    // MSG_NOSIGNAL turns a vanished peer into an error here; otherwise SIGPIPE would by default
    // end the process.
    const ssize_t sent = send(socket_.descriptor(), outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
    if (sent < 0 && !mayTryAgain()) close();
    if (sent <= 0) return false;
    outgoing_.erase(0, sent);
    return true;
}

}  // namespace localserver
