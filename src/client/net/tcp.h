// The connection to the game server: attempts, retries and frames, all driven by timers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/scheduler.h"
#include "rules/frame.h"

namespace engine {
class TcpSocket;
}

namespace morvex {

using rules::toFrame;

/// It does not notice a connection that the peer or the network dropped: its owner's heartbeat calls `reConnect`.
class TCP : public engine::Lifetime {
public:
    using EnvelopeHandler = std::function<void(const std::string& envelope)>;

    TCP(engine::Scheduler& scheduler, EnvelopeHandler onEnvelope);
    ~TCP();

    /// Called with true on every connection, and with false on every attempt that is given up.
    void registConnectHandler(std::function<void(bool ok)> handler) { _connectedHandler = std::move(handler); }
    /// Called when a live connection is found lost.
    void registDisconnectHandler(std::function<void()> handler) { _disconnectedHandler = std::move(handler); }

    /// Starts an attempt, in place of any earlier attempt or connection.
    void connect(std::string host, int port);
    /// Dropped, with a log line, while there is no connection.
    void send(const std::string& frame);
    /// Treats the connection as lost and makes a new one.
    void reConnect();
    /// Ends the connection for good, without calling a handler.
    void disconnect();
    /// Ends the connection without calling a handler, and leaves the retries on for the next `connect`.
    void _disconnect();
    /// Closes the socket and stops both polls, and nothing else.
    void close();

    bool isConnected() const { return _isConnected; }

private:
    void _connect();
    void pollConnect();
    void pollReceive();
    bool gather(size_t count);
    void _onConnected();
    void _onConnectFailure();
    void _onDisconnect();
    enum class Retry { AtOnce, Later };
    /// Starts or schedules the next attempt, while retries are on.
    void _reconnect(Retry when);
    void _unscheduleConnectTick();
    void _unscheduleReceiveTick();
    void _unscheduleReconnecTick();

    engine::Scheduler& scheduler_;
    EnvelopeHandler onEnvelope_;
    std::function<void(bool)> _connectedHandler;
    std::function<void()> _disconnectedHandler;

    std::unique_ptr<engine::TcpSocket> _tcp;
    std::string _host;
    int _port = 0;
    bool _isConnected = false;
    bool retryConnectWhenFailure = true;
    engine::Ticks waitConnect = 0;
    engine::Timer _connectTickScheduler;
    engine::Timer _receiveTickScheduler;
    engine::Timer reconnectScheduler;

    /// 0 while the length field is being read.
    size_t pendingLength_ = 0;
    std::string gathered_;
};

}  // namespace morvex
