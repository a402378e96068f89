// The challenge rings: a lord stakes silver on one or three teams for a number of challengers, each of whom pays a
// fifth of the pool to attack; beating every team takes the pool, and a ring that outlasts its bouts goes home.
#include <cmath>

#include <fmt/format.h>

#include "localserver/handlers/arena_modes.h"
#include "localserver/rules/arena_ladder.h"
#include "localserver/rules/arena_teams.h"
#include "localserver/rules/holdings.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"

namespace localserver {
namespace {

using namespace protocol;

constexpr int kLevelForRings = 40;
constexpr int kLeastStake = 10'000;
constexpr int kMostStake = 100'000;
constexpr int kLeastBouts = 5;
constexpr int kMostBouts = 20;
constexpr double kFeeShare = 0.2;
constexpr double kRefundShare = 0.8;
constexpr int kRivalRings = 4;
constexpr int kFirstBattleId = 3000;
constexpr int kFirstDefenderId = 9001;

int battleIdOf(int myRound, int animyRound) {
    return kFirstBattleId + 10 * myRound + animyRound;
}

ArenaRing* findRing(World& world, int ownerId) {
    auto& rings = *world.mutable_arena()->mutable_rings();
    const auto found = std::ranges::find(rings, ownerId, &ArenaRing::ownerid);
    return found == rings.end() ? nullptr : &*found;
}

void removeRing(World& world, int ownerId) {
    auto& rings = *world.mutable_arena()->mutable_rings();
    const auto found = std::ranges::find(rings, ownerId, &ArenaRing::ownerid);
    if (found != rings.end()) rings.erase(found);
}

/// The teams of a set-up or an attack, rebuilt from the lord's roster: each general in one team only, no empty team.
google::protobuf::RepeatedPtrField<ArenaTeam> teamsOf(const Lord& lord, int type,
                                                      const std::array<std::string, 3>& texts) {
    google::protobuf::RepeatedPtrField<ArenaTeam> teams;
    std::vector<int> taken;
    for (int k = 0; k < (type == 1 ? 1 : 3); ++k) {
        ArenaTeam team;
        const ArenaTeam named = ownTeamOf(lord, texts[k]);
        for (const int unitId : named.unitids()) {
            if (std::ranges::count(taken, unitId) > 0) continue;
            taken.push_back(unitId);
            team.add_unitids(unitId);
        }
        if (!team.unitids().empty()) *teams.Add() = std::move(team);
    }
    require(!teams.empty(), "REQUEST_PARAM_INVALID");
    return teams;
}

LineUp lineUpOfRing(const tables::Config& cfg, const World& world, const ArenaRing& ring, int teamNo) {
    const ArenaTeam& team = ring.teams(teamNo - 1);
    if (const Lord* owner = lordOfRole(world, ring.ownerid())) return lineUpOfUnits(cfg, *owner, team);
    return lineUpOfMembers(cfg, team, kFirstDefenderId);
}

/// The lords whom the server plays keep a few rings standing.
void raiseRivalRings(Context& context) {
    World& world = context.world();
    ArenaWorld& arena = *world.mutable_arena();
    if (arena.rivals().empty()) {
        seedRivals(context.cfg, arena, context.dice);
        arena.set_stirredat(context.now);
    }
    const auto isRival = [&](const ArenaRing& ring) { return findRival(arena, ring.ownerid()) != nullptr; };
    for (int tries = 0; std::ranges::count_if(arena.rings(), isRival) < kRivalRings && tries < 20; ++tries) {
        const ArenaRival& rival = context.dice.pick(arena.rivals());
        if (rival.level() < kLevelForRings || findRing(world, rival.roleid())) continue;
        ArenaRing& ring = *arena.add_rings();
        ring.set_ownerid(rival.roleid());
        ring.set_name(rival.name());
        ring.set_figure(rival.figure());
        ring.set_level(rival.level());
        ring.set_type(context.dice.chance(0.5) ? 1 : 2);
        *ring.add_teams() = rival.team();
        const int star = rival.team().members(0).star();
        for (int k = 1; k < (ring.type() == 1 ? 1 : 3); ++k)
            *ring.add_teams() = drawTeam(context.cfg, context.dice, 3 + k, star, rival.level());
        ring.set_money(kLeastStake * (1 + context.dice.below(5)));
        ring.set_boutsleft(kLeastBouts * (1 + context.dice.below(4)));
    }
}

ArenaRecord recordOf(bool won, const std::string& name, int figure, int level, Millis now) {
    ArenaRecord record;
    record.set_result(won);
    record.set_name(name);
    record.set_figure(figure);
    record.set_level(level);
    record.set_at(now);
    return record;
}

void challengeInfo(Context& context, const ArenaChallengeInfoRequest&, ArenaChallengeInfoResponse& response) {
    raiseRivalRings(context);
    const Lord& lord = context.lord();
    const World& world = context.view();
    std::vector<const ArenaRing*> rings;
    for (const ArenaRing& ring : world.arena().rings()) rings.push_back(&ring);
    std::ranges::stable_sort(rings, std::greater(), [&](const ArenaRing* ring) {
        return std::pair(ring->ownerid() == lord.role().roleid(), ring->money());
    });
    for (const ArenaRing* ring : rings) {
        ChallengeData& shown = *response.add_challengedata();
        shown.set_roleid(ring->ownerid());
        shown.set_name(ring->name());
        shown.set_figure(ring->figure());
        shown.set_type(ring->type());
        shown.set_formation(cardTextOf(lineUpOfRing(context.cfg, world, *ring, 1)));
        shown.set_killcount(ring->killcount());
        shown.set_money(ring->money());
        shown.set_level(ring->level());
    }
    for (const ArenaRecord& record : lord.arena().ringrecords()) {
        ArenaRecordData& shown = *response.add_arenarecorddata();
        shown.set_result(record.result());
        shown.set_figure(record.figure());
        shown.set_name(record.name());
        shown.set_level(record.level());
        shown.set_time(agoText(record.at(), context.now));
    }
}

void setChallenge(Context& context, const ArenaSetChallengeRequest& request, ArenaSetChallengeResponse&) {
    World& world = context.world();
    Lord& lord = context.lord();
    require(lord.role().level() >= kLevelForRings, "LEVEL_NOT_REACH");
    require(!findRing(world, lord.role().roleid()), "REQUEST_PARAM_INVALID");
    const int type = request.type() == 1 ? 1 : 2;
    const int money = std::clamp(request.money() / kLeastStake * kLeastStake, kLeastStake, kMostStake);
    ArenaRing ring;
    ring.set_ownerid(lord.role().roleid());
    ring.set_name(lord.role().name());
    ring.set_figure(lord.role().figure());
    ring.set_level(lord.role().level());
    ring.set_type(type);
    *ring.mutable_teams() = teamsOf(lord, type, {request.formation1(), request.formation2(), request.formation3()});
    ring.set_money(money);
    ring.set_boutsleft(std::clamp(request.count(), kLeastBouts, kMostBouts));
    spend(lord, {tables::kSilver, money});
    *world.mutable_arena()->add_rings() = std::move(ring);
}

void giveUp(Context& context, const ArenaChallengeGiveUpRequest&, ArenaChallengeGiveUpResponse&) {
    World& world = context.world();
    Lord& lord = context.lord();
    const ArenaRing* ring = findRing(world, lord.role().roleid());
    require(ring, "ARENA_NOT_EXIST");
    grant(context.cfg, lord, {tables::kSilver, static_cast<int>(std::floor(ring->money() * kRefundShare))});
    removeRing(world, lord.role().roleid());
}

void setOut(Context& context, const ArenaChallengeBattleRequest& request, const ArenaRing& ring) {
    Lord& lord = context.lord();
    require(lord.role().level() >= kLevelForRings, "LEVEL_NOT_REACH");
    require(request.type() == ring.type(), "REQUEST_PARAM_INVALID");
    ArenaContest contest;
    contest.set_ownerid(ring.ownerid());
    contest.set_type(ring.type());
    *contest.mutable_teams() =
        teamsOf(lord, ring.type(), {request.formation1(), request.formation2(), request.formation3()});
    contest.set_myround(1);
    contest.set_animyround(1);
    contest.set_fee(static_cast<int>(std::floor(ring.money() * kFeeShare)));
    spend(lord, {tables::kSilver, contest.fee()});
    *lord.mutable_arena()->mutable_contest() = std::move(contest);
}

void challengeBattle(Context& context, const ArenaChallengeBattleRequest& request,
                     ArenaChallengeBattleResponse& response) {
    World& world = context.world();
    Lord& lord = context.lord();
    require(request.roleid() != lord.role().roleid(), "GAN_NOT_CHALLENGE_SELF");
    const ArenaRing* ring = findRing(world, request.roleid());
    require(ring, "ARENA_NOT_EXIST");
    const bool isFirst = request.battleid() == 0 && request.myroundid() == 1 && request.animyroundid() == 1;
    if (isFirst) setOut(context, request, *ring);
    ArenaContest& contest = *lord.mutable_arena()->mutable_contest();
    require(lord.arena().has_contest() && contest.ownerid() == ring->ownerid(), "REQUEST_PARAM_INVALID");
    require(request.myroundid() == contest.myround() && request.animyroundid() == contest.animyround(),
            "REQUEST_PARAM_INVALID");
    require(isFirst || request.battleid() == contest.battleid(), "REQUEST_PARAM_INVALID");
    contest.set_battleid(battleIdOf(contest.myround(), contest.animyround()));
    BattleData& battle = *response.mutable_battledata();
    battle.set_id(contest.battleid());
    *battle.mutable_attacker() = lineUpOfUnits(context.cfg, lord, contest.teams(contest.myround() - 1));
    *battle.mutable_defender() = lineUpOfRing(context.cfg, world, *ring, contest.animyround());
}

/// The contest is over: the pool goes to a victor, or the fee into the pool of a ring that held.
void settleContest(Context& context, ArenaRing& ring, bool attackerWon) {
    World& world = context.world();
    Lord& lord = context.lord();
    const int fee = lord.arena().contest().fee();
    const protocol::RoleData& me = lord.role();
    Lord* owner = lordOfRole(world, ring.ownerid());
    addRecord(*lord.mutable_arena()->mutable_ringrecords(),
              recordOf(attackerWon, ring.name(), ring.figure(), ring.level(), context.now));
    if (owner) {
        addRecord(*owner->mutable_arena()->mutable_ringrecords(),
                  recordOf(!attackerWon, me.name(), me.figure(), me.level(), context.now));
    }
    if (attackerWon) {
        grant(context.cfg, lord, {tables::kSilver, ring.money() + fee});
        return removeRing(world, ring.ownerid());
    }
    ring.set_money(ring.money() + fee);
    ring.set_killcount(ring.killcount() + 1);
    ring.set_boutsleft(ring.boutsleft() - 1);
    if (ring.boutsleft() > 0) return;
    if (owner) {
        sendMail(*owner, context.now, "擂台期满", fmt::format("你的擂台守满场次，奖池{}银两已归还。", ring.money()),
                 fmt::format("{},{}", tables::kSilver, ring.money()));
    }
    removeRing(world, ring.ownerid());
}

void challengeResult(Context& context, const ArenaChallengeBattleResultRequest& request,
                     ArenaChallengeBattleResultResponse& response) {
    World& world = context.world();
    Lord& lord = context.lord();
    ArenaContest& contest = *lord.mutable_arena()->mutable_contest();
    require(lord.arena().has_contest() && contest.ownerid() == request.roleid() &&
                contest.myround() == request.myroundid() && contest.animyround() == request.animyroundid(),
            "REQUEST_PARAM_INVALID");
    ArenaRing* ring = findRing(world, contest.ownerid());
    require(ring, "ARENA_NOT_EXIST");
    if (request.result()) {
        contest.set_animyround(contest.animyround() + 1);
    } else {
        contest.set_myround(contest.myround() + 1);
    }
    response.set_result(request.result());
    response.set_star(request.result() ? std::clamp(request.star(), 1, 3) : 0);
    const bool attackerWon = contest.animyround() > ring->teams_size();
    if (!attackerWon && contest.myround() <= contest.teams_size()) {
        contest.set_battleid(battleIdOf(contest.myround(), contest.animyround()));
        response.set_battleid(contest.battleid());
        return;
    }
    settleContest(context, *ring, attackerWon);
    lord.mutable_arena()->clear_contest();
    response.set_result(attackerWon);
    response.set_isended(true);
}

}  // namespace

void addArenaRingHandlers(Router& router) {
    router.on<ArenaChallengeInfoRequest>(challengeInfo);
    router.on<ArenaSetChallengeRequest>(setChallenge);
    router.on<ArenaChallengeGiveUpRequest>(giveUp);
    router.on<ArenaChallengeBattleRequest>(challengeBattle);
    router.on<ArenaChallengeBattleResultRequest>(challengeResult);
}

}  // namespace localserver
