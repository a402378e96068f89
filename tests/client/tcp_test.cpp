/*
 * Drives the client's connection against a local peer on a simulated clock. The fixture turns
 * connects, failures, losses and received envelopes into lines stamped with the scheduler's time,
 * so comparing one list checks both order and timing.
 */
#include "client/net/tcp.h"

#include <gmock/gmock.h>

#include "tests/support/log_capture.h"
#include "tests/support/tcp_peer.h"

namespace morvex {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

class TcpTest : public testing::Test {
protected:
    TcpTest() {
        tcp.registConnectHandler([this](bool ok) { note(ok ? "connected" : "failed"); });
        tcp.registDisconnectHandler([this] { note("lost"); });
    }

    void note(const std::string& what) { events.push_back(fmt::format("{:.1f} {}", scheduler.now(), what)); }
    void connect() { tcp.connect("127.0.0.1", peer.port()); }
    void advance(double seconds) {
        // Rounding keeps 0.1 seconds from losing a step to floating-point error.
        for (long left = std::lround(seconds * engine::kStepsPerSecond); left > 0; --left) scheduler.step();
    }

    testkit::LogCapture log;
    testkit::TcpPeer peer;
    engine::Scheduler scheduler;
    std::vector<std::string> events;
    // Declared last so it is destroyed first, while the scheduler and the events its handlers
    // touch still exist.
    TCP tcp{scheduler, [this](const std::string& envelope) { note(envelope); }};
};

TEST_F(TcpTest, DeliversWholeFramesHoweverTheBytesArrive) {
    connect();
    // Three frames: a, an empty one that yields no event, and bc. The s suffix keeps the zero
    // bytes.
    peer.write("\0\0\0\1a\0\0\0\0\0\0\0\2bc"s);
    advance(1);
    for (const char byte : "\0\0\0\3xyz"s) {
        peer.write({&byte, 1});
        advance(0.1);
    }
    EXPECT_THAT(events, ElementsAre("0.0 connected", "0.2 a", "0.5 bc", "1.7 xyz"));

    const std::string longer(0x1F4, 'q');
    tcp.send(toFrame(longer));
    EXPECT_EQ(peer.read(), "\0\0\x01\xF4"s + longer);
    peer.write(toFrame(longer));
    advance(0.2);
    EXPECT_EQ(events.back(), "1.9 " + longer);
}

// Attempts start at 0, 8 and 16 seconds, and the third is still waiting when the peer listens at
// 17. The later disconnect also cancels the attempt due at 55.
TEST_F(TcpTest, EveryAttemptWaitsThreeSecondsAndTheNextFollowsAfterFive) {
    peer.setListening(false);
    connect();
    tcp.send("dropped");
    advance(17);
    peer.setListening(true);
    advance(30);
    EXPECT_EQ(peer.connectionCount(), 1);
    EXPECT_EQ(peer.read(), "");
    EXPECT_THAT(log.text(), testing::StartsWith("connect is not connected.\ntcp _onConnectFailure\n"));

    peer.setListening(false);
    tcp.reConnect();
    advance(4);
    tcp.disconnect();
    advance(30);
    EXPECT_THAT(events, ElementsAre("3.0 failed", "11.0 failed", "17.1 connected", "47.0 lost", "50.0 failed"));
    EXPECT_EQ(scheduler.armedCount(), 0);
}

TEST_F(TcpTest, AnOversizedLengthCountsAsALostConnectionAndAClosedPeerDoesNot) {
    connect();
    // The length reads 0x01000001, over 16 million. The bytes after it must not leak into the new
    // connection.
    peer.write("\1\0\0\1 the rest of the old stream"s);
    advance(0.1);
    peer.write(toFrame("fresh"));
    peer.hangUp();
    advance(9);
    EXPECT_THAT(events, ElementsAre("0.0 connected", "0.1 lost", "0.1 connected", "0.3 fresh"));
}

}  // namespace
}  // namespace morvex
