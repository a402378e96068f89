#include "bench/measure.h"
#include "localserver/rules/lords.h"
#include "localserver/world/life.h"
#include "localserver/world/making.h"
#include "localserver/world/society.h"
#include "tests/support/tables.h"

namespace bench {
namespace {

constexpr localserver::SocietySize kLargeWorld = {.lords = 500, .guilds = 30};
constexpr localserver::Millis kStart = 20'000 * localserver::kDay;

/// A large world as the server makes it at its start.
void worldBuild(benchmark::State& state) {
    const tables::Config& cfg = testkit::packTables();
    std::vector<double> samples;
    for (auto _ : state) {
        localserver::World world;
        samples.push_back(millisecondsOf([&] { localserver::makeSociety(cfg, world, 7, kStart, kLargeWorld); }));
        if (localserver::serverLords(world).size() != 500) throw std::logic_error("the world was not made");
    }
    state.counters["world_build_ms"] = percentile(samples, 0.5);
}
BENCHMARK(worldBuild)->Iterations(10);

/// A day of that world's life, with a player in a guild and on the ladder, so that every kind of step has work.
void worldDay(benchmark::State& state) {
    const tables::Config& cfg = testkit::packTables();
    localserver::World made;
    localserver::makeSociety(cfg, made, 7, kStart, kLargeWorld);
    localserver::Lord& player = localserver::addLord(cfg, made, "bench", "百战", cfg.general.at(1018).icon, kStart);
    localserver::Guild& guild = *made.mutable_society()->mutable_guilds(0);
    guild.set_levels(localserver::kHall - 1, localserver::kTopBuildingLevel);
    localserver::joinGuild(made, guild, player, kStart);
    localserver::findMember(guild, player.role().roleid())->set_authority(localserver::kDeputy);
    localserver::enterLadder(made, player.role().roleid());

    std::vector<double> samples;
    for (auto _ : state) {
        localserver::World world = made;
        samples.push_back(millisecondsOf([&] { localserver::liveUntil(cfg, world, kStart + localserver::kDay, 0); }));
        if (world.chat().empty()) throw std::logic_error("the world did not live");
    }
    state.counters["world_day_ms"] = percentile(samples, 0.5);
}
BENCHMARK(worldDay)->Iterations(5);

/// What every request that changes the world pays for the world as the server makes it: a copy to work on and the
/// bytes to save.
void worldCommit(benchmark::State& state) {
    const tables::Config& cfg = testkit::packTables();
    localserver::World world;
    localserver::makeSociety(cfg, world, 7, kStart);
    std::vector<double> samples;
    std::size_t bytes = 0;
    for (auto _ : state) {
        samples.push_back(millisecondsOf([&] {
            const localserver::World copy = world;
            bytes = copy.SerializeAsString().size();
        }));
    }
    state.counters["world_commit_ms"] = percentile(samples, 0.5);
    state.counters["world_save_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(worldCommit)->Iterations(20);

}  // namespace
}  // namespace bench
