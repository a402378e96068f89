// The challenge rings of the world: a lord stakes silver on one or three teams for a number of challengers, each of
// whom pays a fifth of the pool to attack; beating every team takes the pool, and a ring that outlasts its bouts goes
// home. The world's own lords set up rings by themselves.
#include <cmath>

#include <fmt/format.h>

#include "localserver/handlers/arena_modes.h"
#include "localserver/rules/arena_teams.h"
#include "localserver/rules/holdings.h"
#include "localserver/world/society.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"
#include "rules/arena.h"
#include "rules/gates.h"

namespace localserver {
namespace {

using namespace protocol;

using rules::kLeastBouts;
using rules::kLeastStake;
using rules::kMostBouts;
using rules::kMostStake;

// What a lord gets back when he gives up his ring: a pool of 10000 returns 8000.
constexpr double kRefundShare = 0.8;
constexpr int kFirstBattleId = 3000;

// One decimal digit for each side's round: the second team against the third gives 3023. With at
// most three teams a side, the ids of one contest can't collide.
int battleIdOf(int myRound, int animyRound) {
    return kFirstBattleId + 10 * myRound + animyRound;
}

// Returns a pointer into the world's own list for changing the ring, or null when the lord has
// none. It must not be used once `takeDownRing` has run.
Ring* ringOf(World& world, int ownerId) {
    auto& rings = *world.mutable_society()->mutable_rings();
    const auto found = std::ranges::find(rings, ownerId, &Ring::roleid);
    return found == rings.end() ? nullptr : &*found;
}

/// The ring's teams that still have someone to fight, in order.
std::vector<LineUp> defendersOf(const tables::Config& cfg, const World& world, const Ring& ring) {
    std::vector<LineUp> teams;
    const Lord& owner = roleOf(world, ring.roleid());
    for (const RingTeam& team : ring.teams()) {
        LineUp members = storedLineUp(cfg, owner, {team.unitids().begin(), team.unitids().end()});
        // A team without units is left out and the later ones move up: if only the first and third
        // still stand, the third is met in round 2.
        if (!members.empty()) teams.push_back(std::move(members));
    }
    return teams;
}

/// The team texts of a request, rebuilt from the lord's roster: each general in one team only.
std::vector<std::vector<int>> teamsOf(const Lord& lord, int type, const std::array<std::string, 3>& texts) {
    std::vector<std::vector<int>> teams;
    // Shared by all the teams, so the first team to name a general keeps him: {5, 6} and {6, 7}
    // become {5, 6} and {7}. A team may end up empty but still holds its place in the list.
    std::vector<int> taken;
    // Type 1 reads only the first text and ignores the others; every other type reads all three.
    for (int k = 0; k < (type == 1 ? 1 : 3); ++k) {
        std::vector<int>& team = teams.emplace_back();
        const ArenaTeam named = ownTeamOf(lord, texts[k]);
        for (const int unitId : named.unitids()) {
            if (std::ranges::count(taken, unitId) > 0) continue;
            taken.push_back(unitId);
            team.push_back(unitId);
        }
    }
    return teams;
}

ArenaRecord recordOf(bool won, const Lord& other, Millis now) {
    ArenaRecord record;
    record.set_result(won);
    record.set_name(other.role().name());
    record.set_figure(other.role().figure());
    record.set_level(other.role().level());
    record.set_at(now);
    return record;
}

void challengeInfo(Context& context, const ArenaChallengeInfoRequest&, ArenaChallengeInfoResponse& response) {
    const Lord& lord = context.lord();
    const World& world = context.view();
    std::vector<const Ring*> rings;
    for (const Ring& ring : world.society().rings()) {
        // Rings whose owner can't be found are not listed, as each row needs the owner's name,
        // figure and level.
        if (findRole(world, ring.roleid())) rings.push_back(&ring);
    }
    // The pair puts the lord's own ring first whatever its pool, and the rest by pool from the
    // largest down. Equal pools keep the order of the world's list.
    std::ranges::stable_sort(rings, std::greater(), [&](const Ring* ring) {
        return std::pair(ring->roleid() == lord.role().roleid(), ring->money());
    });
    for (const Ring* ring : rings) {
        const Lord& owner = roleOf(world, ring->roleid());
        const std::vector<LineUp> teams = defendersOf(context.cfg, world, *ring);
        ChallengeData& shown = *response.add_challengedata();
        shown.set_roleid(ring->roleid());
        shown.set_name(owner.role().name());
        shown.set_figure(owner.role().figure());
        shown.set_type(ring->type());
        // Only the first team that can fight is shown, even for a ring of three.
        shown.set_formation(teams.empty() ? "" : teamCardText(owner, teams.front()));
        shown.set_killcount(ring->killcount());
        shown.set_money(ring->money());
        shown.set_level(owner.role().level());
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
    require(lord.role().level() >= rules::kRingLevel, "LEVEL_NOT_REACH");
    // One ring per lord, because rings are found by their owner's id alone.
    require(!findRing(world, lord.role().roleid()), "REQUEST_PARAM_INVALID");
    // Any value except 1 means a ring of three teams.
    const int type = request.type() == 1 ? 1 : 2;
    // The stake and the count are numbers; whatever they say, the ring stays within the ranges that the picker offers.
    const auto money = static_cast<int>(
        std::clamp<std::int64_t>(request.money() / kLeastStake * kLeastStake, kLeastStake, kMostStake));
    const auto count = static_cast<int>(std::clamp<std::int64_t>(request.count(), kLeastBouts, kMostBouts));
    const auto teams = teamsOf(lord, type, {request.formation1(), request.formation2(), request.formation3()});
    // The silver is taken before the ring appears, so a payment that throws leaves no ring behind.
    // The amount is the adjusted stake: two and a half times the least stake counts as two, and
    // less than one is raised to one.
    spend(lord, {tables::kSilver, money});
    setUpRing(world, lord, teams, money, count, context.now);
}

void giveUp(Context& context, const ArenaChallengeGiveUpRequest&, ArenaChallengeGiveUpResponse&) {
    World& world = context.world();
    Lord& lord = context.lord();
    const Ring* ring = findRing(world, lord.role().roleid());
    require(ring, "ARENA_NOT_EXIST");
    // The refund is rounded down, and it is worked out before the ring that it is read from is
    // taken down.
    grant(context.cfg, lord, {tables::kSilver, static_cast<int>(std::floor(ring->money() * kRefundShare))});
    takeDownRing(world, lord.role().roleid());
}

// Opens a contest: checks the challenger, fixes his teams for all its bouts and takes the fee. A
// contest that he had before is replaced.
void setOut(Context& context, const ArenaChallengeBattleRequest& request, const Ring& ring) {
    Lord& lord = context.lord();
    require(lord.role().level() >= rules::kRingLevel, "LEVEL_NOT_REACH");
    // The challenger must bring the same kind of line-up as the ring: one team against one, or
    // three against three.
    require(request.type() == ring.type(), "REQUEST_PARAM_INVALID");
    ArenaContest contest;
    contest.set_ownerid(ring.roleid());
    contest.set_type(ring.type());
    for (const std::vector<int>& team :
         teamsOf(lord, ring.type(), {request.formation1(), request.formation2(), request.formation3()})) {
        // Empty teams are dropped here, so every round of the contest has a team to send. If none
        // is left, the contest is refused before the fee is taken.
        if (!team.empty()) contest.add_teams()->mutable_unitids()->Assign(team.begin(), team.end());
    }
    require(!contest.teams().empty(), "REQUEST_PARAM_INVALID");
    contest.set_myround(1);
    contest.set_animyround(1);
    // The fee is fixed now and kept with the contest, since the pool may have grown by the time it
    // is settled.
    contest.set_fee(static_cast<int>(rules::ringFee(ring.money())));
    spend(lord, {tables::kSilver, contest.fee()});
    *lord.mutable_arena()->mutable_contest() = std::move(contest);
}

// Starts each bout of a contest. The first one also sets the contest up and pays; the following
// ones only have to name the rounds and the battle id that the last result handed out.
void challengeBattle(Context& context, const ArenaChallengeBattleRequest& request,
                     ArenaChallengeBattleResponse& response) {
    World& world = context.world();
    Lord& lord = context.lord();
    require(request.roleid() != lord.role().roleid(), "GAN_NOT_CHALLENGE_SELF");
    const Ring* ring = findRing(world, request.roleid());
    require(ring, "ARENA_NOT_EXIST");
    // A request without a battle id counts as a new challenge only at round 1 against 1; elsewhere
    // it fails the comparison with the stored id.
    const bool isFirst = request.battleid() == 0 && request.myroundid() == 1 && request.animyroundid() == 1;
    if (isFirst) setOut(context, request, *ring);
    require(lord.arena().has_contest() && lord.arena().contest().ownerid() == ring->roleid(), "REQUEST_PARAM_INVALID");
    ArenaContest& contest = *lord.mutable_arena()->mutable_contest();
    require(request.myroundid() == contest.myround() && request.animyroundid() == contest.animyround(),
            "REQUEST_PARAM_INVALID");
    require(isFirst || request.battleid() == contest.battleid(), "REQUEST_PARAM_INVALID");
    const std::vector<LineUp> defenders = defendersOf(context.cfg, world, *ring);
    // The defenders are rebuilt from the owner's roster for every bout, so the round must be
    // checked against what stands now before it is used as an index.
    require(contest.animyround() <= std::ssize(defenders), "ARENA_NOT_EXIST");
    // Rounds count from 1 and the lists from 0. The own round stays in range, because `settleBout`
    // ends the contest once it passes the last team.
    const ArenaTeam& team = contest.teams(contest.myround() - 1);
    contest.set_battleid(battleIdOf(contest.myround(), contest.animyround()));
    forgetAnswer(lord);
    BattleData& battle = *response.mutable_battledata();
    battle.set_id(contest.battleid());
    *battle.mutable_attacker() = lineUpOf(context.cfg, lord, {team.unitids().begin(), team.unitids().end()});
    *battle.mutable_defender() = defenders[contest.animyround() - 1];
}

/// The contest is over: the pool goes to a victor, or the fee into the pool of a ring that held.
void settleContest(Context& context, Ring& ring, bool attackerWon) {
    World& world = context.world();
    Lord& lord = context.lord();
    // Taken from the contest, so the caller may clear the contest only after this method returns.
    const int fee = lord.arena().contest().fee();
    Lord& owner = roleOf(world, ring.roleid());
    addRecord(*lord.mutable_arena()->mutable_ringrecords(), recordOf(attackerWon, owner, context.now));
    // The owner sees the same fight with the result turned round; lords played by the server get
    // no record.
    if (!isServerPlayed(owner))
        addRecord(*owner.mutable_arena()->mutable_ringrecords(), recordOf(!attackerWon, lord, context.now));
    if (attackerWon) {
        // The victor also gets his fee back: a pool of 10000 and a fee of 2000 pay 12000. The ring
        // is gone after the next line and must not be read again.
        grant(context.cfg, lord, {tables::kSilver, ring.money() + fee});
        return takeDownRing(world, ring.roleid());
    }
    ring.set_money(ring.money() + fee);
    ring.set_killcount(ring.killcount() + 1);
    // Counts the bouts that the ring still has to hold. One whole contest uses up one, however
    // many rounds it had.
    ring.set_count(ring.count() - 1);
    if (ring.count() > 0) return;
    // A player's pool comes home by mail, as he may not be present; it includes the fees that were
    // gathered. The mail must be written before the ring is taken down. A server lord's ring just
    // disappears.
    if (!isServerPlayed(owner)) {
        sendMail(owner, context.now, "擂台期满", fmt::format("你的擂台守满场次，奖池{}银两已归还。", ring.money()),
                 fmt::format("{},{}", tables::kSilver, ring.money()));
    }
    takeDownRing(world, ring.roleid());
}

void settleBout(Context& context, const ArenaChallengeBattleResultRequest& request,
                ArenaChallengeBattleResultResponse& response) {
    World& world = context.world();
    Lord& lord = context.lord();
    // Read through the const accessor, which gives an empty default when there is no contest.
    // Taking the mutable one before the check would create a contest even for a refused message.
    const ArenaContest& asked = lord.arena().contest();
    require(lord.arena().has_contest() && asked.ownerid() == request.roleid() &&
                asked.myround() == request.myroundid() && asked.animyround() == request.animyroundid(),
            "REQUEST_PARAM_INVALID");
    ArenaContest& contest = *lord.mutable_arena()->mutable_contest();
    Ring* ring = ringOf(world, contest.ownerid());
    require(ring, "ARENA_NOT_EXIST");
    // The winner stays and the loser's next team steps up. From round 1 against 1, a win leads to
    // 1 against 2, and a defeat after that to 2 against 2.
    if (request.result()) {
        contest.set_animyround(contest.animyround() + 1);
    } else {
        contest.set_myround(contest.myround() + 1);
    }
    response.set_result(request.result());
    response.set_star(request.result() ? std::clamp<std::int64_t>(request.star(), 1, 3) : 0);
    // The attacker has won once his next opponent would lie past the last team: with three
    // defending teams, at round 4.
    const bool attackerWon = contest.animyround() > std::ssize(defendersOf(context.cfg, world, *ring));
    // Both sides still have a team, so the contest goes on. The new battle id is stored and sent,
    // and the next start must bring it back.
    if (!attackerWon && contest.myround() <= contest.teams_size()) {
        contest.set_battleid(battleIdOf(contest.myround(), contest.animyround()));
        response.set_battleid(contest.battleid());
        return;
    }
    // Settles the pool first, because that step still reads the fee from the contest cleared just
    // below.
    settleContest(context, *ring, attackerWon);
    lord.mutable_arena()->clear_contest();
    response.set_result(attackerWon);
    response.set_isended(true);
}

// Wraps `settleBout`, which has two ways out, so that the answer is remembered after either. When
// it refuses by throwing, nothing is remembered.
void challengeResult(Context& context, const ArenaChallengeBattleResultRequest& request,
                     ArenaChallengeBattleResultResponse& response) {
    if (answeredBefore(context.lord(), request, response)) return;
    settleBout(context, request, response);
    rememberAnswer(context.lord(), request, response);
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
