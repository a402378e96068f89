// The arena's ranking, ten-kill gauntlet and challenge ring, and its records.
#include "localserver/handlers/arena_modes.h"
#include "localserver/handlers/handlers.h"
#include "localserver/rules/arena_ladder.h"
#include "localserver/rules/arena_teams.h"
#include "localserver/rules/teams.h"

namespace localserver {

namespace {

constexpr int kLevelForRanking = 10;

void addArenaHandlers(Router& router) {
    addArenaRankHandlers(router);
    addArenaTenHandlers(router);
    addArenaRingHandlers(router);
}

void beginArenaDay(const tables::Config&, Lord& lord) {
    ArenaLord& arena = *lord.mutable_arena();
    arena.clear_fightsused();
    arena.clear_fightsbought();
    arena.clear_cooldownscleared();
    arena.clear_resetsused();
    arena.clear_bestkills();
    arena.clear_boxesopened();
    arena.clear_run();
    arena.clear_challenged();
}

/// The city's arena shows its mark while a ranked fight may start.
void describeArena(const tables::Config&, const Lord& lord, Millis now, protocol::RoleData& role) {
    const ArenaLord& arena = lord.arena();
    role.set_canrank(role.level() >= kLevelForRanking &&
                     arena.fightsused() < kRankFightsPerDay + arena.fightsbought() && arena.cooldownends() <= now);
}

/// A saved defence team, a place in the middle of the ladder and a defence he has lost.
void prepareArenaVeteran(const tables::Config& cfg, World& world, Lord& lord, Millis now) {
    const LineUp team = lineUpOfUnits(cfg, lord, strongestOf(cfg, lord));
    lord.mutable_role()->set_arenaformation(teamTextOf(lord, team));
    ArenaWorld& arena = *world.mutable_arena();
    Dice dice(lord.role().roleid());
    seedRivals(cfg, arena, dice);
    arena.set_stirredat(now);
    if (rankOf(arena, lord.role().roleid()) == 0) {
        arena.mutable_ladder()->Add(lord.role().roleid());
        for (int place = arena.ladder_size() - 1; place >= arena.ladder_size() / 2; --place)
            arena.mutable_ladder()->SwapElements(place, place - 1);
    }
    const ArenaRival& rival = arena.rivals(0);
    ArenaRecord record;
    record.set_result(false);
    record.set_change(10);
    record.set_figure(rival.figure());
    record.set_name(rival.name());
    record.set_level(rival.level());
    record.set_at(now - 90 * kMinute);
    addRecord(*lord.mutable_arena()->mutable_rankrecords(), record);
}

}  // namespace

const Lord* lordOfRole(const World& world, int roleId) {
    const auto found = std::ranges::find(world.lords(), roleId, [](const Lord& lord) { return lord.role().roleid(); });
    return found == world.lords().end() ? nullptr : &*found;
}

Lord* lordOfRole(World& world, int roleId) {
    const auto found =
        std::ranges::find(*world.mutable_lords(), roleId, [](const Lord& lord) { return lord.role().roleid(); });
    return found == world.mutable_lords()->end() ? nullptr : &*found;
}

const Feature kArena = {
    .addHandlers = addArenaHandlers,
    .beginDay = beginArenaDay,
    .describe = describeArena,
    .prepareVeteran = prepareArenaVeteran,
};

}  // namespace localserver
