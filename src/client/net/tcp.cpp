/*
 * Runs the connection on three timers: one polls for the connection, one polls for data and one
 * delays a retry. `connect` starts the first, and `_onConnected` replaces it with the second. A
 * failed attempt and a lost connection both end in `_reconnect`, which calls `connect` later or at
 * once.
 */
#include "client/net/tcp.h"

#include <utility>

#include "client/base/log.h"
#include "engine/io/tcp_socket.h"

namespace morvex {
namespace {

constexpr double kPollSeconds = 0.1;
constexpr double kRetrySeconds = 5;
constexpr double kConnectTimeoutSeconds = 3;
// The largest envelope accepted, 16,777,216 bytes; one of exactly this length still passes.
constexpr size_t kMaxEnvelopeBytes = 16 << 20;

}  // namespace

TCP::TCP(engine::Scheduler& scheduler, EnvelopeHandler onEnvelope)
    : scheduler_(scheduler), onEnvelope_(std::move(onEnvelope)) {}

TCP::~TCP() = default;

void TCP::connect(std::string host, int port) {
    close();
    _unscheduleReconnecTick();
    _isConnected = false;
    _host = std::move(host);
    _port = port;
    waitConnect = 0;
    _tcp = std::make_unique<engine::TcpSocket>(_host, _port);
    // The poll is set up before the first try, because that try may succeed at once and
    // `_onConnected` then cancels the poll. In the other order it would go on running beside a
    // live connection.
    _connectTickScheduler = scheduler_.every(*this, kPollSeconds, [this] { pollConnect(); });
    _connect();
}

void TCP::pollConnect() {
    waitConnect += engine::toTicks(kPollSeconds);
    // Each poll adds 0.1 s, so an attempt is given up after about 30 of them.
    if (waitConnect < engine::toTicks(kConnectTimeoutSeconds)) return _connect();
    close();
    _onConnectFailure();
}

void TCP::_connect() {
    // A false answer is not yet a failure; the next poll tries again.
    if (_tcp->connect()) _onConnected();
}

void TCP::_onConnected() {
    _isConnected = true;
    _unscheduleConnectTick();
    _unscheduleReconnecTick();
    // Drops what an earlier connection left of a half-read frame, which would otherwise be joined
    // to the first bytes of this one.
    pendingLength_ = 0;
    gathered_.clear();
    _receiveTickScheduler = scheduler_.every(*this, kPollSeconds, [this] { pollReceive(); });
    if (_connectedHandler) engine::trap([this] { _connectedHandler(true); });
}

void TCP::_onConnectFailure() {
    cclog("tcp _onConnectFailure");
    if (_connectedHandler) engine::trap([this] { _connectedHandler(false); });
    // Comes after the handler, so a handler that calls `disconnect` has turned the retries off in
    // time.
    _reconnect(Retry::Later);
}

void TCP::_onDisconnect() {
    _isConnected = false;
    if (_disconnectedHandler) engine::trap(_disconnectedHandler);
    _reconnect(Retry::AtOnce);
}

void TCP::_reconnect(Retry when) {
    _unscheduleReconnecTick();
    if (!retryConnectWhenFailure) return;
    if (when == Retry::AtOnce) return connect(_host, _port);
    reconnectScheduler = scheduler_.after(*this, kRetrySeconds, [this] { connect(_host, _port); });
}

/// A length field and its envelope are never read in the same poll, so a message takes at least two.
void TCP::pollReceive() {
    _tcp->flush();
    if (!gather(pendingLength_ == 0 ? rules::kFrameLengthBytes : pendingLength_)) return;
    // The buffer and the pending length are both reset before the envelope is handed over, and
    // nothing is touched after it, since the handler may close or replace this connection.
    const std::string bytes = std::exchange(gathered_, {});
    if (std::exchange(pendingLength_, 0) != 0) return onEnvelope_(bytes);

    pendingLength_ = rules::frameLength(bytes);
    // Without reading the refused envelope there is no telling where the next frame starts, so the
    // whole connection is replaced.
    if (pendingLength_ > kMaxEnvelopeBytes) {
        cclog("tcp frame of %d bytes refused", pendingLength_);
        reConnect();
    }
}

bool TCP::gather(size_t count) {
    // Asks only for what is missing, such as 40 bytes when 60 of 100 are there, and leaves the
    // next frame in the socket. A partial result stays in `gathered_` for the next poll.
    gathered_ += _tcp->read(count - gathered_.size());
    return gathered_.size() == count;
}

void TCP::send(const std::string& frame) {
    if (!_isConnected || !_tcp) return cclog("connect is not connected.");
    _tcp->write(frame);
}

void TCP::reConnect() {
    close();
    // Relies on `close` leaving `_isConnected` alone. A live connection is replaced at once, while
    // an attempt still under way counts as failed and is repeated after 5 s.
    _isConnected ? _onDisconnect() : _onConnectFailure();
}

void TCP::disconnect() {
    _disconnect();
    retryConnectWhenFailure = false;
}

void TCP::_disconnect() {
    if (_isConnected && _tcp) _tcp->shutdown();
    close();
    _isConnected = false;
    _unscheduleReconnecTick();
}

void TCP::close() {
    _tcp.reset();
    _unscheduleConnectTick();
    _unscheduleReceiveTick();
}

void TCP::_unscheduleConnectTick() {
    _connectTickScheduler.cancel();
}

void TCP::_unscheduleReceiveTick() {
    _receiveTickScheduler.cancel();
}

void TCP::_unscheduleReconnecTick() {
    reconnectScheduler.cancel();
}

}  // namespace morvex
