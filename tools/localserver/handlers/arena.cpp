// The arena's ranking, ten-kill gauntlet and challenge ring, and its records.
#include "localserver/handlers/arena_modes.h"
#include "localserver/handlers/handlers.h"
#include "localserver/rules/arena_ladder.h"
#include "localserver/rules/arena_teams.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"
#include "rules/gates.h"

namespace localserver {

namespace {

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
    role.set_canrank(role.level() >= rules::kArenaLevel &&
                     arena.fightsused() < kRankFightsPerDay + arena.fightsbought() && arena.cooldownends() <= now);
}

/// A past of fights against the world's lords, some won and some lost, so that both record lists have rows.
void addPastFights(const World& world, Lord& lord, Millis now) {
    constexpr int kPastFights = 4;
    constexpr Millis kApart = 3 * 60 * kMinute;
    const std::vector<const Lord*> others = serverLords(world);
    ArenaLord& arena = *lord.mutable_arena();
    // The oldest first, so that the latest ends on top.
    for (int i = 0; i < kPastFights && i < static_cast<int>(others.size()); ++i) {
        const protocol::RoleData& other = others[i]->role();
        ArenaRecord record;
        record.set_figure(other.figure());
        record.set_name(other.name());
        record.set_level(other.level());
        record.set_at(now - (kPastFights - i) * kApart);
        record.set_result(i % 3 != 1);
        record.set_change(12 + 4 * i);
        addRecord(*arena.mutable_rankrecords(), record);
        record.clear_change();
        record.set_result(i % 2 == 0);
        addRecord(*arena.mutable_ringrecords(), record);
    }
}

/// A saved defence team and the place on the ladder that its strength earns, where the world's lords come to try it.
void prepareArenaVeteran(const tables::Config& cfg, World& world, Lord& lord, Millis now) {
    addPastFights(world, lord, now);
    setDefenceTeam(cfg, lord, strongestOf(cfg, lord));
    enterLadderByStrength(cfg, world, lord.role().roleid());
}

}  // namespace

const Feature kArena = {
    .addHandlers = addArenaHandlers,
    .beginDay = beginArenaDay,
    .describe = describeArena,
    .prepareVeteran = prepareArenaVeteran,
};

}  // namespace localserver
