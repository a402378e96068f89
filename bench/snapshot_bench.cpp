/*
 * Times how the client turns the bytes of a log-in reply into its own model of a lord. The reply
 * is built and serialized once, before the loop, from a local server's lord filled up to 60 units,
 * 500 items and 50 mails. Each iteration hands the same bytes to the dispatcher, whose handler
 * builds the role from the decoded body.
 */
#include "bench/measure.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "engine/io/file_utils.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "proto/envelope.pb.h"
#include "proto/session.pb.h"
#include "tests/support/paths.h"
#include "tests/support/tables.h"

namespace bench {
namespace {

constexpr int kUnits = 60;
constexpr int kItems = 500;
constexpr int kMails = 50;

std::string replyWithALargeLord() {
    const tables::Config& cfg = testkit::packTables();
    localserver::World world;
    localserver::Lord& lord = localserver::addLord(cfg, world, "bench", "百战", 1018, 0);
    protocol::RoleData& role = *lord.mutable_role();
    // Copies the first three units in turn, so the lord from addLord must already have at least
    // three: starting from three, unit 3 copies unit 0 and unit 4 copies unit 1.
    for (int i = role.generalsdata_size(); i < kUnits; ++i) *role.add_generalsdata() = role.generalsdata(i % 3);
    for (int i = 0; i < kItems; ++i) {
        protocol::ItemData& item = *role.mutable_bagdata()->add_items();
        item.set_id(localserver::nextId(lord));
        item.set_type(1);
        item.set_cfgid(10001 + i);
        item.set_amount(1 + i);
    }
    while (role.maildata_size() < kMails) *role.add_maildata() = role.maildata(0);

    protocol::LoginResponse body;
    *body.mutable_roledata() = localserver::snapshotOf(cfg, lord, 0);
    protocol::ClientMessage envelope;
    envelope.set_type("Login");
    envelope.set_errorcode(morvex::kSuccess);
    envelope.set_body(body.SerializeAsString());
    return envelope.SerializeAsString();
}

/// From the bytes of a reply to the lord who replaces the last one.
void snapshot(benchmark::State& state) {
    const std::string reply = replyWithALargeLord();
    const std::string descriptors = testkit::packDir() / "protocol/protocol.pb";
    morvex::Dispatcher dispatcher;
    dispatcher.codec().registerDescriptors(engine::readFile(descriptors), descriptors);
    const engine::Lifetime owner;
    std::shared_ptr<morvex::Role> role;
    // The assignment also lets go of the role before it, so from the second iteration on that cost
    // is part of the sample.
    dispatcher.on<protocol::LoginResponse>(
        owner, [&](const auto& body) { role = std::make_shared<morvex::Role>(body->roledata()); });

    std::vector<double> samples;
    for (auto _ : state) samples.push_back(millisecondsOf([&] { dispatcher.receive(reply); }));
    // Without this check, a reply that never reached the handler would count as a very fast one.
    if (!role || role->bag.items.size() != kItems) throw std::logic_error("the lord was not built");
    state.counters["snapshot_ms"] = percentile(samples, 0.5);
}
BENCHMARK(snapshot)->Iterations(500);

}  // namespace
}  // namespace bench
