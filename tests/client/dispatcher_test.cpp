/*
 * Sends serialized envelopes into a Dispatcher and checks which handlers run, in what order and
 * with what reply. Everything that happens is written to one string: a handler adds its name and
 * result, onUndecodable adds a question mark and onDelivered a dot. deliver returns that string
 * and empties it, so each expectation covers one message.
 */
#include "client/net/dispatcher.h"

#include <gmock/gmock.h>

#include "proto/envelope.pb.h"
#include "proto/guide.pb.h"
#include "tests/support/log_capture.h"

namespace morvex {
namespace {

using Body = protocol::GuideSynchronousResponse;
using testing::HasSubstr;

class DispatcherTest : public testing::Test {
protected:
    DispatcherTest() {
        subject.onDelivered = [this](const std::string&) { calls += "."; };
        subject.onUndecodable = [this] { calls += "?"; };
    }

    void listen(
        const engine::Lifetime& owner, const std::string& name, std::function<void()> then = [] {}) {
        // The name and the follow-up are captured by copy, because the handler outlives this call.
        subject.on<Body>(owner, [=, this](const Reply<Body>& reply) {
            calls += name + ":" + (reply ? reply->finishguide() : reply.errorCode()) + " ";
            then();
        });
    }

    /// Returns the calls that the message caused.
    std::string deliver(const std::string& code = "SUCCESS", const std::string& body = "\n\1x") {
        protocol::ClientMessage envelope;
        envelope.set_type("GuideSynchronous");
        envelope.set_errorcode(code);
        envelope.set_body(body);
        subject.receive(envelope.SerializeAsString());
        return std::exchange(calls, {});
    }

    testkit::LogCapture log;
    Dispatcher subject;
    // Declared after subject and so destroyed before it: the owner's end finds the dispatcher
    // still there.
    engine::Lifetime screen;
    std::string calls;
};

TEST_F(DispatcherTest, OnlyASuccessThatDecodesHasABody) {
    // The exception is logged and must not keep b from its turn.
    listen(screen, "a", [] { throw std::runtime_error("a fault in one handler"); });
    listen(screen, "b");
    EXPECT_EQ(deliver(), "a:x b:x .");
    EXPECT_EQ(deliver("SUCCESS", ""), "a: b: .");
    EXPECT_EQ(deliver("BAG_IS_FULL"), "a:BAG_IS_FULL b:BAG_IS_FULL .");
    // Without SUCCESS the body is not decoded, so the bad byte raises no question mark.
    EXPECT_EQ(deliver("", "\xff"), "a: b: .");
    EXPECT_EQ(deliver("SUCCESS", "\xff"), "?a:SYSTEM_ERROR b:SYSTEM_ERROR .");
    EXPECT_THAT(log.text(), HasSubstr("does not decode! MessageType: GuideSynchronous"));
    EXPECT_THAT(log.text(), HasSubstr("-\nCLIENT ERROR: a fault in one handler\n"));

    // An unreadable envelope has no type to deliver to: no handler runs and no dot follows.
    subject.receive("\xff\xff");
    EXPECT_EQ(calls, "?");
}

TEST_F(DispatcherTest, ChangesDuringADeliveryCountFromTheNextMessage) {
    listen(screen, "a", [this] {
        // Without an owner this removes every handler of the type. b still gets the current
        // message, but is missing from the next.
        subject.un<Body>();
        listen(screen, "new", [this] { subject.un<Body>(); });
    });
    listen(screen, "b");
    EXPECT_EQ(deliver(), "a:x b:x .");
    EXPECT_EQ(deliver(), "new:x .");
    EXPECT_EQ(deliver(), ".");
    EXPECT_EQ(log.text(), "handler not found! MessageType: GuideSynchronous\n");
}

TEST_F(DispatcherTest, HandlersEndWithTheirOwnerOrOneByOneFromTheLast) {
    std::optional<engine::Lifetime> closing(std::in_place);
    listen(screen, "a", [&] { closing.reset(); });
    listen(screen, "b");
    listen(*closing, "gone");
    // An owner without handlers removes nothing. The next call takes the last handler of screen,
    // b, which leaves a and gone.
    subject.un<Body>(engine::Lifetime());
    subject.un<Body>(screen);
    EXPECT_EQ(subject.handlerCount(), 2);
    // Unlike un, the end of an owner counts at once: gone is skipped in the very delivery that
    // ended it.
    EXPECT_EQ(deliver(), "a:x .");
    EXPECT_EQ(subject.handlerCount(), 1);
}

}  // namespace
}  // namespace morvex
