// The arena's ranking, ten-kill gauntlet and challenge ring, and its records.
#include "localserver/handlers/arena_modes.h"
#include "localserver/handlers/handlers.h"
#include "localserver/rules/arena_ladder.h"
#include "localserver/rules/arena_teams.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"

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

/// A saved defence team and a place in the middle of the ladder, where the world's lords come to try it.
void prepareArenaVeteran(const tables::Config& cfg, World& world, Lord& lord, Millis) {
    setDefenceTeam(cfg, lord, strongestOf(cfg, lord));
    const int roleId = lord.role().roleid();
    const int rank = enterLadder(world, roleId);
    if (const Lord* middle = lordAtRank(world, rank / 2); middle && rank > 2)
        swapRanks(world, roleId, middle->role().roleid());
}

}  // namespace

const Feature kArena = {
    .addHandlers = addArenaHandlers,
    .beginDay = beginArenaDay,
    .describe = describeArena,
    .prepareVeteran = prepareArenaVeteran,
};

}  // namespace localserver
