#include "bench/measure.h"
#include "proto/chat.pb.h"
#include "tests/support/flood.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"

namespace bench {
namespace {

constexpr int kRequests = 400;

/// An ordinary player's chat polls while another connection floods the server with frames and reads nothing. The
/// figure is the 99th percentile of his reply times, on the server's own pace of a poll every 10 ms.
void serverUnfair(benchmark::State& state) {
    const testkit::TempFolder folder;
    localserver::Options options = testkit::serverOptions(folder.path());
    options.recordRequests = false;
    localserver::LocalServer server(testkit::packTables(), options);
    std::vector<double> replies;
    for (auto _ : state) {
        testkit::PlainPlayer player(options.host);
        const testkit::ServedInRealTime serving(server.game);
        player.logIn(server.accounts, localserver::kVeteran);
        const testkit::UnreadFlood flood(options.host);
        protocol::GetChatMessageRequest poll;
        poll.set_channel(3);
        for (int i = 0; i < kRequests; ++i) replies.push_back(player.timedRequest(poll));
    }
    state.counters["server_unfair_ms"] = percentile(replies, 0.99);
}
BENCHMARK(serverUnfair)->Iterations(1);

}  // namespace
}  // namespace bench
