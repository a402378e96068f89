// The ranking arena: five fights a day against lords near the lord's rank, a cool-down between two, the defence team
// that others meet, and now and then a lord from below who tries his rank.
#include <cmath>

#include "localserver/handlers/arena_modes.h"
#include "localserver/rules/arena_ladder.h"
#include "localserver/rules/arena_teams.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/teams.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"

namespace localserver {
namespace {

using namespace protocol;

constexpr int kLevelForRanking = 10;
constexpr int kCoolDownStep = 10;  // ingots: 10, 20, 30 … for the clears of a day
constexpr int kFightPrice = 20;
constexpr int kRankBattleId = 2000;
constexpr int kFirstDefenderId = 9001;
/// How often a lord from below tries the lord's rank.
constexpr Millis kStirPeriod = 30 * kMinute;
/// The points that a lost defence costs.
constexpr int kDefenceLoss = 10;

int fightsLeft(const ArenaLord& arena) {
    return std::max(0, kRankFightsPerDay + arena.fightsbought() - arena.fightsused());
}

int coolDownSeconds(const ArenaLord& arena, Millis now) {
    return static_cast<int>(std::max<Millis>(0, (arena.cooldownends() - now + kSecond - 1) / kSecond));
}

/// What an opponent's row, a record and a fight need to know of a lord of the ladder.
struct Contender {
    int roleId = 0;
    std::string name;
    int figure = 0;
    int level = 0;
    int integral = 0;
    LineUp team;
    int power = 0;
};

Contender contenderOf(const tables::Config& cfg, const World& world, int roleId) {
    if (const ArenaRival* rival = findRival(world.arena(), roleId)) {
        return {roleId,
                rival->name(),
                rival->figure(),
                rival->level(),
                rival->integral(),
                lineUpOfMembers(cfg, rival->team(), kFirstDefenderId),
                powerOfMembers(cfg, rival->team())};
    }
    const Lord* lord = lordOfRole(world, roleId);
    require(lord, "ARENA_NO_ANIMY");
    ArenaTeam team = ownTeamOf(*lord, lord->role().arenaformation());
    if (team.unitids().empty()) team = strongestOf(cfg, *lord);
    return {roleId,
            lord->role().name(),
            lord->role().figure(),
            lord->role().level(),
            lord->role().integral(),
            lineUpOfUnits(cfg, *lord, team),
            powerOf(cfg, *lord, team)};
}

ArenaRecord recordAgainst(const Contender& other, bool won, int change, Millis now) {
    ArenaRecord record;
    record.set_result(won);
    record.set_change(std::abs(change));
    record.set_figure(other.figure);
    record.set_name(other.name);
    record.set_level(other.level);
    record.set_at(now);
    return record;
}

void changePoints(const tables::Config& cfg, Lord& lord, int change) {
    if (change > 0) grant(cfg, lord, {tables::kPoints, change});
    if (change < 0) spend(lord, {tables::kPoints, std::min(-change, lord.role().integral())});
}

/// A lord from just below tries the lord's rank, with the odds of their teams' power.
void stir(Context& context) {
    World& world = context.world();
    ArenaWorld& arena = *world.mutable_arena();
    Lord& lord = context.lord();
    const int roleId = lord.role().roleid();
    if (context.now - arena.stirredat() < kStirPeriod) return;
    arena.set_stirredat(context.now);
    const int rank = rankOf(arena, roleId);
    if (rank == 0 || rank == arena.ladder_size() || !context.dice.chance(0.5)) return;
    const int challengerId = arena.ladder(std::min(arena.ladder_size(), rank + 1 + context.dice.below(3)) - 1);
    if (!findRival(arena, challengerId)) return;
    const Contender challenger = contenderOf(context.cfg, world, challengerId);
    const Contender defender = contenderOf(context.cfg, world, roleId);
    const bool held = context.dice.uniform() * (challenger.power + defender.power) < defender.power;
    const int change = held ? 0 : kDefenceLoss;
    if (!held) {
        settleRanks(arena, challengerId, roleId);
        changePoints(context.cfg, lord, -change);
    }
    addRecord(*lord.mutable_arena()->mutable_rankrecords(), recordAgainst(challenger, held, change, context.now));
}

template <class Response>
void describeLadder(Context& context, Response& response, bool drawAgain) {
    World& world = context.world();
    ArenaWorld& arena = *world.mutable_arena();
    Lord& lord = context.lord();
    ArenaLord& mine = *lord.mutable_arena();
    const int roleId = lord.role().roleid();
    const bool stale = std::ranges::any_of(mine.offered(), [&](int id) { return rankOf(arena, id) == 0; });
    if (drawAgain || stale || mine.offered().empty()) {
        const std::vector<int> drawn = drawOpponents(arena, roleId, context.dice);
        mine.mutable_offered()->Assign(drawn.begin(), drawn.end());
    }
    for (const int id : mine.offered()) {
        const Contender other = contenderOf(context.cfg, world, id);
        ArenaData& row = *response.add_arenadata();
        row.set_roleid(id);
        row.set_figure(other.figure);
        row.set_name(other.name);
        row.set_rank(rankOf(arena, id));
        row.set_level(other.level);
        row.set_integral(other.integral);
        row.set_power(other.power);
        row.set_formation(cardTextOf(other.team));
    }
    response.set_myrank(rankOf(arena, roleId));
    response.set_count(fightsLeft(mine));
    response.set_integral(lord.role().integral());
    response.set_cooldown(coolDownSeconds(mine, context.now));
    response.set_resetcount(mine.cooldownscleared());
    for (const ArenaRecord& record : mine.rankrecords()) {
        ArenaRecordData& shown = *response.add_arenarecorddata();
        shown.set_result(record.result());
        shown.set_change(record.change());
        shown.set_figure(record.figure());
        shown.set_name(record.name());
        shown.set_level(record.level());
        shown.set_time(agoText(record.at(), context.now));
    }
}

Lord& rankedLord(Context& context) {
    Lord& lord = context.lord();
    require(lord.role().level() >= kLevelForRanking, "LEVEL_NOT_REACH");
    ArenaWorld& arena = *context.world().mutable_arena();
    if (arena.rivals().empty()) {
        seedRivals(context.cfg, arena, context.dice);
        arena.set_stirredat(context.now);
    }
    enterLadder(arena, lord.role().roleid());
    return lord;
}

void rankInfo(Context& context, const ArenaRankInfoRequest&, ArenaRankInfoResponse& response) {
    rankedLord(context);
    stir(context);
    describeLadder(context, response, true);
}

void saveFormation(Context& context, const ArenaSaveFormationRequest& request, ArenaSaveFormationResponse&) {
    Lord& lord = context.lord();
    context.role().set_arenaformation(teamTextOf(lord, lineUpOf(context.cfg, lord, teamOf(request))));
}

void rankBattle(Context& context, const ArenaRankBattleRequest& request, ArenaRankBattleResponse& response) {
    Lord& lord = rankedLord(context);
    ArenaLord& arena = *lord.mutable_arena();
    require(std::ranges::count(arena.offered(), request.animyid()) > 0, "ARENA_NO_ANIMY");
    require(fightsLeft(arena) > 0, "ARENA_COUNT_NOT_ENOUGH");
    require(coolDownSeconds(arena, context.now) == 0, "ARENA_TIME_NO_COOLDOWN");
    BattleData& battle = *response.mutable_battledata();
    battle.set_id(kRankBattleId + rankOf(context.view().arena(), request.animyid()));
    *battle.mutable_attacker() = lineUpOf(context.cfg, lord, teamOf(request));
    *battle.mutable_defender() = contenderOf(context.cfg, context.view(), request.animyid()).team;
    arena.set_fightingid(request.animyid());
}

void rankResult(Context& context, const ArenaRankBattleResultRequest& request,
                ArenaRankBattleResultResponse& response) {
    Lord& lord = context.lord();
    ArenaLord& mine = *lord.mutable_arena();
    require(mine.fightingid() != 0 && mine.fightingid() == request.animyid(), "REQUEST_PARAM_INVALID");
    mine.clear_fightingid();
    mine.set_fightsused(mine.fightsused() + 1);
    mine.set_cooldownends(context.now + kRankCoolDown);

    World& world = context.world();
    const Contender other = contenderOf(context.cfg, world, request.animyid());
    const int roleId = lord.role().roleid();
    const int rankBefore = rankOf(world.arena(), roleId);
    if (request.result()) settleRanks(*world.mutable_arena(), roleId, other.roleId);
    const RankPay pay = payOf(request.result(), rankOf(world.arena(), roleId) < rankBefore, lord.role().level());
    changePoints(context.cfg, lord, pay.integral);
    grant(context.cfg, lord, {{tables::kSilver, pay.copper}, {tables::kIngots, pay.gold}});
    addRecord(*mine.mutable_rankrecords(), recordAgainst(other, request.result(), pay.integral, context.now));
    if (Lord* defender = lordOfRole(world, other.roleId)) {
        const Contender attacker = contenderOf(context.cfg, world, roleId);
        addRecord(*defender->mutable_arena()->mutable_rankrecords(),
                  recordAgainst(attacker, !request.result(), 0, context.now));
    }

    response.set_result(request.result());
    response.set_star(request.result() ? std::clamp(request.star(), 1, 3) : 0);
    response.set_integraladd(std::max(0, pay.integral));
    response.set_copper(pay.copper);
    response.set_gold(pay.gold);
    describeLadder(context, response, true);
}

void cleanCoolDown(Context& context, const ArenaRankCleanCoolDownRequest&, ArenaRankCleanCoolDownResponse&) {
    Lord& lord = context.lord();
    ArenaLord& arena = *lord.mutable_arena();
    require(coolDownSeconds(arena, context.now) > 0, "REQUEST_PARAM_INVALID");
    spend(lord, {tables::kIngots, kCoolDownStep * (arena.cooldownscleared() + 1)});
    arena.set_cooldownscleared(arena.cooldownscleared() + 1);
    arena.clear_cooldownends();
}

void buyCount(Context& context, const ArenaRankBuyCountRequest&, ArenaRankBuyCountResponse&) {
    Lord& lord = context.lord();
    ArenaLord& arena = *lord.mutable_arena();
    require(fightsLeft(arena) == 0, "REQUEST_PARAM_INVALID");
    spend(lord, {tables::kIngots, kFightPrice});
    arena.set_fightsbought(arena.fightsbought() + 1);
}

}  // namespace

void addArenaRankHandlers(Router& router) {
    router.on<ArenaRankInfoRequest>(rankInfo);
    router.on<ArenaSaveFormationRequest>(saveFormation);
    router.on<ArenaRankBattleRequest>(rankBattle);
    router.on<ArenaRankBattleResultRequest>(rankResult);
    router.on<ArenaRankCleanCoolDownRequest>(cleanCoolDown);
    router.on<ArenaRankBuyCountRequest>(buyCount);
}

}  // namespace localserver
