// The ten-kill gauntlet: the ten opponents of its table in a row with one team, an award for the kills of a run, and
// three boxes a day for 5, 7 and 9 kills.
#include "localserver/handlers/arena_modes.h"
#include "localserver/rules/arena_teams.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/tasks.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"
#include "rules/arena.h"
#include "rules/gates.h"

namespace localserver {
namespace {

using namespace protocol;

constexpr int kOpponents = rules::kGauntletOpponents;
constexpr int kBoxes = rules::kGauntletBoxes;
/// The client picks the battlefield by the remainder of the battle id.
constexpr int kFirstBattleId = 1000;
constexpr int kFirstDefenderId = 9001;

// Round 1 is battle 1001 and round 4 is battle 1004. tenBattle relies on this mapping when it
// checks that a request for the next round names the battle before it.
int battleIdOf(int round) {
    return kFirstBattleId + round;
}

using rules::killsForBox;

// Builds the line-up from the round's table row, scaled to the lord's present level. The same
// function serves the preview and the battle, so the two agree as long as the level does not
// change between them. The floor of 1 covers a negative levelAdd: lord level 5 with -8 gives level
// 1, not -3.
LineUp opponentOf(const tables::Config& cfg, int round, int lordLevel) {
    const tables::MultiKillRow& row = cfg.multiKill.at(round);
    ArenaTeam team;
    for (const int general : row.team) {
        ArenaMember& member = *team.add_members();
        member.set_cfgid(general);
        member.set_star(row.star);
        member.set_level(std::max(1, lordLevel + row.levelAdd));
    }
    return lineUpOfMembers(cfg, team, kFirstDefenderId);
}

// Shut means either that the best run fell short or that the box was taken already; the reply does
// not tell the two apart. With a best of 7 and box 1 opened, boxes 1 and 3 are shut and box 2 can
// be opened.
bool boxIsShut(const ArenaLord& arena, int box) {
    return arena.bestkills() < killsForBox(box) || std::ranges::count(arena.boxesopened(), box) > 0;
}

// A template because the info and reset replies carry the same fields.
template <class Response>
void describeGauntlet(Context& context, Response& response) {
    const Lord& lord = context.lord();
    const ArenaLord& arena = lord.arena();
    for (int round = 1; round <= kOpponents; ++round) {
        const tables::MultiKillRow& row = context.cfg.multiKill.at(round);
        ArenaTenData& opponent = *response.add_arenadata();
        opponent.set_figure(row.figure);
        opponent.set_name(row.name);
        opponent.set_level(std::max<std::int64_t>(1, lord.role().level() + row.levelAdd));
        opponent.set_formation(cardTextOf(opponentOf(context.cfg, round, lord.role().level())));
    }
    response.set_killcount(arena.killcount());
    // The flag is inverted: it is true whenever no award is waiting, which includes a lord who has
    // not fought yet.
    response.set_isgetaward(!arena.awardwaiting());
    response.set_ischallenged(arena.challenged());
    response.set_refreshcount(arena.resetsused());
    response.set_isgetbox1(boxIsShut(arena, 1));
    response.set_isgetbox2(boxIsShut(arena, 2));
    response.set_isgetbox3(boxIsShut(arena, 3));
}

void tenInfo(Context& context, const ArenaTenInfoRequest&, ArenaTenInfoResponse& response) {
    describeGauntlet(context, response);
}

// The award has to be collected first, because the reset zeroes the kill count that tenAward pays
// by. The best kills and the opened boxes are left as they are, so a reset neither loses a box
// already earned nor lets one be opened twice.
void tenReset(Context& context, const ArenaTenResetRequest&, ArenaTenResetResponse& response) {
    Lord& lord = context.lord();
    ArenaLord& arena = *lord.mutable_arena();
    require(!arena.awardwaiting(), "ARENA_GET_AWARD");
    require(arena.challenged(), "REQUEST_PARAM_INVALID");
    // The limit is compared with the resets already used: a limit of 2 lets through a lord with 0
    // or 1 used.
    require(arena.resetsused() < context.cfg.vip.at(lord.role().vip()).multikillReset, "ARENA_REFRESH_NOT_ENOUGH");
    arena.set_resetsused(arena.resetsused() + 1);
    // A run that the client left unfinished ends here too.
    arena.clear_run();
    arena.set_challenged(false);
    arena.set_killcount(0);
    describeGauntlet(context, response);
}

// Starts a run and marks the challenge as used at once, not at its end, so a run that is abandoned
// still needs a reset before the next one.
void setOut(Context& context, const ArenaTenBattleRequest& request) {
    Lord& lord = context.lord();
    ArenaLord& arena = *lord.mutable_arena();
    require(lord.role().level() >= rules::kGauntletLevel, "LEVEL_NOT_REACH");
    require(!arena.awardwaiting(), "ARENA_GET_AWARD");
    require(!arena.challenged(), "ARENA_HAVE_CHALLENGE_ALREADY");
    ArenaTenRun& run = *arena.mutable_run();
    run.set_round(1);
    *run.mutable_team() = lineUpOf(context.cfg, lord, teamOf(request));
    // The ids of the whole starting team are kept here, since the team itself shrinks to the
    // survivors after each won round.
    for (const BattleMemberData& member : run.team()) run.add_unitids(member.id());
    arena.set_challenged(true);
    arena.set_killcount(0);
}

void tenBattle(Context& context, const ArenaTenBattleRequest& request, ArenaTenBattleResponse& response) {
    // Round 1 with battle id 0 is the signal to start a run. Round 1 with another id skips setOut
    // and is served from the run already stored.
    if (request.roundid() == 1 && request.battleid() == 0) setOut(context, request);
    forgetAnswer(context.lord());
    const Lord& lord = context.lord();
    const ArenaTenRun& run = lord.arena().run();
    // has_run is checked as well because an unset protobuf message reads as a default one with
    // round 0, which a request for round 0 would match.
    require(lord.arena().has_run() && run.round() == request.roundid(), "REQUEST_PARAM_INVALID");
    // Round 1 has no battle before it and so takes any id; round 4 must name battle 1003.
    require(run.round() == 1 || request.battleid() == battleIdOf(run.round() - 1), "REQUEST_PARAM_INVALID");
    BattleData& battle = *response.mutable_battledata();
    battle.set_id(battleIdOf(run.round()));
    battle.set_totalround(kOpponents);
    *battle.mutable_attacker() = run.team();
    *battle.mutable_defender() = opponentOf(context.cfg, run.round(), lord.role().level());
}

// Closes the run for a defeat and for a full clear alike. The award flag is raised even for 0
// kills, and tenAward then lowers it without paying. The kills arrive by value, which matters
// because the caller worked them out from the run that is cleared here.
void endRun(ArenaLord& arena, int kills, ArenaTenBattleResultResponse& response) {
    arena.set_killcount(kills);
    // A weaker run later on does not shut a box: 4 kills after a best of 7 leave the best at 7.
    arena.set_bestkills(std::max(arena.bestkills(), kills));
    arena.set_awardwaiting(true);
    arena.clear_run();
    response.set_isended(true);
}

void settleRound(Lord& lord, const ArenaTenBattleResultRequest& request, ArenaTenBattleResultResponse& response) {
    ArenaLord& arena = *lord.mutable_arena();
    require(arena.has_run() && request.roundid() == arena.run().round(), "REQUEST_PARAM_INVALID");
    ArenaTenRun& run = *arena.mutable_run();
    response.set_result(request.result());
    response.set_battleid(battleIdOf(run.round()));
    // The round being fought was not won, so a defeat in round 6 counts 5 kills and one in round 1
    // counts none.
    if (!request.result()) return endRun(arena, run.round() - 1, response);
    // The size must be read before the survivors replace the team, or the losses would come out as
    // zero.
    const int before = run.team_size();
    *run.mutable_team() = survivorsOf(run.team(), request.battledata().attacker());
    // Stars count the losses of this round alone, not of the whole run: 5 units in and 4 left give
    // 2 stars, and 5 in and 2 left still give 1.
    response.set_star(std::max(1, 3 - (before - run.team_size())));
    if (run.round() == kOpponents) return endRun(arena, kOpponents, response);
    run.set_round(run.round() + 1);
}

void tenResult(Context& context, const ArenaTenBattleResultRequest& request, ArenaTenBattleResultResponse& response) {
    Lord& lord = context.lord();
    // A report that was already answered stops here, so it neither moves the run on nor counts the
    // deed a second time.
    if (answeredBefore(lord, request, response)) return;
    settleRound(lord, request, response);
    countDeed(lord, kTenKillFight);
    rememberAnswer(lord, request, response);
}

void tenAward(Context& context, const ArenaTenAwardRequest&, ArenaTenAwardResponse&) {
    Lord& lord = context.lord();
    ArenaLord& arena = *lord.mutable_arena();
    require(arena.awardwaiting(), "ARENA_AWARD_GET_ALREADY");
    arena.set_awardwaiting(false);
    // No kills means no table row to pay from. The flag is lowered before this return, otherwise
    // the lord could neither reset nor fight again.
    if (arena.killcount() <= 0) return;
    // Pays the row of the last opponent beaten, not the sum of the rows: 6 kills give the three
    // awards of row 6.
    const tables::MultiKillRow& row = context.cfg.multiKill.at(arena.killcount());
    for (const auto* awards : {&row.award1, &row.award2, &row.award3}) grant(context.cfg, lord, *awards);
}

void tenBox(Context& context, const ArenaTenBoxRequest& request, ArenaTenBoxResponse& response) {
    const int box = statedCount(request.index(), kBoxes);
    Lord& lord = context.lord();
    ArenaLord& arena = *lord.mutable_arena();
    // Goes by the best run, so a box stays within reach after a reset or a poorer run.
    require(arena.bestkills() >= killsForBox(box), "ARENA_KILL_NOT_ENOUGH");
    require(std::ranges::count(arena.boxesopened(), box) == 0, "ARENA_AWARD_GET_ALREADY");
    arena.add_boxesopened(box);
    // The contents come from the row of the box's kill threshold, and the first entry of its list
    // is the one granted and reported.
    const tables::Award award = context.cfg.multiKill.at(killsForBox(box)).box.at(0);
    grant(context.cfg, lord, award);
    response.set_cfgid(award.id);
    response.set_amount(award.amount);
}

}  // namespace

void addArenaTenHandlers(Router& router) {
    router.on<ArenaTenInfoRequest>(tenInfo);
    router.on<ArenaTenResetRequest>(tenReset);
    router.on<ArenaTenBattleRequest>(tenBattle);
    router.on<ArenaTenBattleResultRequest>(tenResult);
    router.on<ArenaTenAwardRequest>(tenAward);
    router.on<ArenaTenBoxRequest>(tenBox);
}

}  // namespace localserver
