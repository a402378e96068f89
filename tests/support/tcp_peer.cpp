/*
 * Plays one end of a TCP connection without blocking, on the test's own thread. One socket holds
 * the port for the object's whole life, a second listens on it and can come and go, and a third is
 * the latest accepted connection. Reading, writing, counting and hanging up first take in whatever
 * connections are waiting.
 */
#include "tests/support/tcp_peer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace testkit {
namespace {

/// Port 0 is replaced by a free one.
int bindLoopback(int& port) {
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Lets the listener bind the port that the reservation holds; Linux allows this as long as the
    // socket already bound there is not listening.
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) != 0) throw std::runtime_error("no port");
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return descriptor;
}

void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) close(std::exchange(descriptor, -1));
}

}  // namespace

TcpPeer::TcpPeer() {
    // Bound but never listening, so it keeps the number while connections are refused.
    reservation_ = bindLoopback(port_);
    setListening(true);
}

TcpPeer::~TcpPeer() {
    for (int* descriptor : {&connection_, &listener_, &reservation_}) closeDescriptor(*descriptor);
}

void TcpPeer::setListening(bool listening) {
    closeDescriptor(listener_);
    if (!listening) return;
    listener_ = bindLoopback(port_);
    listen(listener_, SOMAXCONN);
}

void TcpPeer::acceptWaiting() {
    // Ends at once when none waits or the listener is closed (-1). Of several waiting, all are
    // counted and the last one is kept.
    for (int next; (next = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++connectionCount_) {
        closeDescriptor(connection_);
        connection_ = next;
    }
}

int TcpPeer::connectionCount() {
    acceptWaiting();
    return connectionCount_;
}

std::string TcpPeer::read() {
    acceptWaiting();
    std::string bytes;
    char buffer[65536];
    for (ssize_t count; (count = recv(connection_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
        bytes.append(buffer, count);
    }
    return bytes;
}

void TcpPeer::write(std::string_view bytes) {
    acceptWaiting();
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test.
    send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void TcpPeer::hangUp() {
    acceptWaiting();
    closeDescriptor(connection_);
}

}  // namespace testkit
