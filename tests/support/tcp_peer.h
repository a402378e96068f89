// The far end of a TCP connection, worked by hand.
#pragma once

#include <string>
#include <string_view>

namespace testkit {

/// Listens on a free port of 127.0.0.1 and talks to the latest connection. Never waits.
class TcpPeer {
public:
    TcpPeer();
    ~TcpPeer();
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    int port() const { return port_; }
    /// While it does not listen, connections are refused; the port stays reserved.
    void setListening(bool listening);

    /// How many connections have come so far.
    int connectionCount();
    /// Everything that has arrived since the last call.
    std::string read();
    void write(std::string_view bytes);
    void hangUp();

private:
    void acceptWaiting();

    int reservation_ = -1;
    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
    int connectionCount_ = 0;
};

}  // namespace testkit
