// A TCP connection that never makes its caller wait.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Has no-delay and keep-alive switched on. A failure is never an event: the socket just stays unconnected, or
/// yields no bytes. Destroying it closes it.
class TcpSocket {
public:
    /// A host name is looked up on another thread; a numeric address is ready at once.
    TcpSocket(const std::string& host, int port);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    /// Starts or continues connecting, and tells whether the connection stands. Call it until it does.
    bool connect();

    /// What the system does not take at once is kept, and goes out in order with later calls of `write` or `flush`.
    void write(std::string_view bytes);
    void flush();
    size_t unsentCount() const { return unsent_.size(); }

    /// Whatever has arrived, up to `limit` bytes.
    std::string read(size_t limit);

    /// Ends the traffic in both directions.
    void shutdown();

private:
    struct Lookup;

    bool startAttempt();
    bool attemptSucceeded();
    void closeDescriptor();

    std::shared_ptr<Lookup> lookup_;
    size_t attempts_ = 0;
    int descriptor_ = -1;
    bool connected_ = false;
    std::string unsent_;
};

}  // namespace engine
