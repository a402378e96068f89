/*
 * Runs the TCP socket and the HTTP client against local peers over loopback. Progress has to be
 * pumped: eventually() repeats connect, flush and read until they succeed, and web.serve(client)
 * carries a sent request to its end. Results are therefore checked after that pumping, not
 * straight after the call that starts the work.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/io/http_client.h"
#include "engine/io/tcp_socket.h"
#include "tests/support/real_time.h"
#include "tests/support/web_peer.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testkit::eventually;

TEST(TcpSocket, KeepsTryingUntilThePeerListensAndFindsItByName) {
    testkit::TcpPeer peer;
    peer.setListening(false);
    TcpSocket byNumber("127.0.0.1", peer.port());
    EXPECT_FALSE(byNumber.connect());
    peer.setListening(true);
    EXPECT_TRUE(eventually([&] { return byNumber.connect(); }));

    TcpSocket byName("localhost", peer.port());
    EXPECT_TRUE(eventually([&] { return byName.connect(); }));
    // Cut down to 16 bits, this number would be the listening peer's own port again and the
    // connect would succeed.
    EXPECT_FALSE(TcpSocket("127.0.0.1", peer.port() + 65536).connect());
}

TEST(TcpSocket, FinishesAPartlyTakenWriteInOrderAndSurvivesAClosedPeer) {
    testkit::TcpPeer peer;
    TcpSocket socket("127.0.0.1", peer.port());
    ASSERT_TRUE(eventually([&] { return socket.connect(); }));
    std::string sent;
    // Each piece has a letter of its own, so a piece that is lost, repeated or out of order shows
    // in the comparison.
    for (char filler = 'a'; socket.unsentCount() < 1'000'000; ++filler) {
        const std::string piece(700'001, filler);
        socket.write(piece);
        sent += piece;
    }

    std::string received;
    EXPECT_TRUE(eventually([&] {
        socket.flush();
        received += peer.read();
        return received.size() >= sent.size();
    }));
    EXPECT_TRUE(received == sent);

    peer.hangUp();
    // On POSIX the first write after a hang-up can still succeed; a later one raises SIGPIPE,
    // which by default ends the process.
    for (int i = 0; i < 3; ++i) socket.write("a signal here would end the test");
    EXPECT_EQ(socket.read(4), "");
}

TEST(HttpClient, ReportsEachOutcomeOnceAndNeverAsksAProxyForLoopback) {
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    testkit::WebPeer web;
    web.answer("/ok", "fine");
    web.answer("/broken", "sorry", 500);
    web.answer("/cut", "half", 200, 4);
    // Status 0 stands for a request without a usable answer: "fine" has 4 bytes and breaks the
    // limit of 3. The form case must stay last, because requests().back() is checked after the
    // loop.
    const std::pair<HttpRequest, int> cases[] = {
        {{.url = web.url("/broken")}, 500},
        {{.url = web.url("/cut")}, 0},
        {{.url = web.url("/ok"), .maxBytes = 3}, 0},
        {{.url = web.url("/silent"), .timeout = 0.1}, 0},
        {{.url = "file:///etc/passwd"}, 0},
        {{.url = ""}, 0},
        {{.url = web.url("/ok"), .form = "a=1&"}, 200},
    };
    HttpClient client;
    const Lifetime owner;
    for (const auto& [request, status] : cases) {
        // Collected in a list, so that a second report for the same request would fail the match.
        std::vector<int> statuses;
        client.send(owner, request, [&](const HttpResponse& response) {
            statuses.push_back(response.status);
            EXPECT_THAT(response.body, testing::AnyOf("", "fine", "sorry", "half"));
        });
        EXPECT_TRUE(statuses.empty());
        web.serve(client);
        EXPECT_THAT(statuses, ElementsAre(status)) << request.url;
    }
    EXPECT_THAT(web.requests().back(), EndsWith("\r\n\r\na=1&"));
    unsetenv("http_proxy");
}

TEST(HttpClient, DropsARequestWhoseOwnerIsGone) {
    testkit::WebPeer web;
    web.answer("/ok", "fine");
    HttpClient client;
    std::optional<Lifetime> owner(std::in_place);
    client.send(*owner, {.url = web.url("/ok"), .onProgress = [&](int) { owner.reset(); }},
                [](const HttpResponse&) { ADD_FAILURE(); });
    web.serve(client);
    // Shows that onProgress really ran; without it the absent response would prove nothing.
    EXPECT_FALSE(owner);
}

}  // namespace
}  // namespace engine
