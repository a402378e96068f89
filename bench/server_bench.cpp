#include <fmt/core.h>

#include "bench/measure.h"
#include "localserver/rules/lords.h"
#include "proto/chat.pb.h"
#include "proto/role_info.pb.h"
#include "proto/session.pb.h"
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

/// A server of its own whose world has its society and that many players' lords, each logged in on a connection.
struct Crowd {
    explicit Crowd(int lords) : options(testkit::serverOptions(folder.path())) {
        options.recordRequests = false;
        server.emplace(testkit::packTables(), options);
        server->game.poll(testkit::realNow());
        for (int i = 0; i < lords; ++i) {
            const std::string passport = fmt::format("crowd{}", i);
            server->accounts.loginByChannel(passport);
            server->game.edit(passport, [&](localserver::Context& context) {
                localserver::addLord(context.cfg, context.world(), passport, fmt::format("众{}", i),
                                     context.cfg.general.at(1018).icon, context.now);
            });
            passports.push_back(passport);
        }
    }

    const testkit::TempFolder folder;
    localserver::Options options;
    std::optional<localserver::LocalServer> server;
    std::vector<std::string> passports;
};

/// Runs the work on a thread of each lord, each with his own logged-in connection, for that many seconds.
template <class Work>
void eachPlaying(Crowd& crowd, std::atomic<bool>& stopping, Work work) {
    // One after the other, since the server lets few connections of one address wait for their log-in.
    std::vector<std::unique_ptr<testkit::PlainPlayer>> players;
    for (const std::string& passport : crowd.passports) {
        players.push_back(std::make_unique<testkit::PlainPlayer>(crowd.options.host));
        players.back()->logIn(crowd.server->accounts, passport);
    }
    std::vector<std::thread> threads;
    for (auto& player : players) {
        threads.emplace_back([&, &player = *player] {
            while (!stopping) work(player);
        });
    }
    for (std::thread& thread : threads) thread.join();
}

/// Fifty lords toggle their music as fast as the server answers, four requests in flight each: how many changes of
/// the world the server makes and keeps a second.
void serverChanges(benchmark::State& state) {
    constexpr int kLords = 50;
    constexpr int kInFlight = 4;
    Crowd crowd(kLords);
    std::atomic<long> changes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const testkit::ServedInRealTime serving(crowd.server->game);
        std::atomic<bool> stopping = false;
        std::thread clock([&] {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            stopping = true;
        });
        seconds = millisecondsOf([&] {
                      eachPlaying(crowd, stopping, [&](testkit::PlainPlayer& player) {
                          protocol::RoleChangeSoundRequest toggle;
                          toggle.set_type(1);
                          const int refused = player.requestMany(toggle, kInFlight);
                          changes += kInFlight - refused;
                      });
                  }) /
                  1000;
        clock.join();
    }
    state.counters["server_changes_per_s"] = static_cast<double>(changes) / seconds;
}
BENCHMARK(serverChanges)->Iterations(1)->UseRealTime();

/// A bystander's heartbeats while twenty lords say eight lines at a time in the world channel, as fast as the server
/// takes them: the 99th percentile of his reply times.
void heartbeatUnderChat(benchmark::State& state) {
    constexpr int kTalkers = 20;
    constexpr int kLinesAtOnce = 8;
    Crowd crowd(kTalkers);
    std::vector<double> replies;
    for (auto _ : state) {
        const testkit::ServedInRealTime serving(crowd.server->game);
        testkit::PlainPlayer bystander(crowd.options.host);
        bystander.logIn(crowd.server->accounts, localserver::kVeteran);
        std::atomic<bool> stopping = false;
        std::thread talk([&] {
            eachPlaying(crowd, stopping, [&](testkit::PlainPlayer& player) {
                protocol::SendChatMessageRequest line;
                line.set_channel(1);
                line.set_content("今夜月色正好，诸位可愿同饮一杯？");
                player.requestMany(line, kLinesAtOnce);
            });
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int i = 0; i < kRequests; ++i) replies.push_back(bystander.timedRequest(protocol::HeartbeatRequest()));
        stopping = true;
        talk.join();
    }
    state.counters["heartbeat_p99_ms"] = percentile(replies, 0.99);
}
BENCHMARK(heartbeatUnderChat)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace bench
