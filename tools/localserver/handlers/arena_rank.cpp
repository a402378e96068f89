// The ranking arena: five fights a day against lords near the lord's rank on the world's ladder, a cool-down between
// two, and the defence team that others meet. The world's own lords try the players' ranks by themselves.
#include <cmath>

#include "localserver/handlers/arena_modes.h"
#include "localserver/rules/arena_ladder.h"
#include "localserver/rules/arena_teams.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/tasks.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"
#include "rules/gates.h"

namespace localserver {
namespace {

using namespace protocol;

// The defender's rank is added to this: a fight against rank 15 has the id 2015.
constexpr int kRankBattleId = 2000;
constexpr int kFirstDefenderId = 9001;
/// The kind of the world's challenges that the ranking arena records.
constexpr int kRankChallenge = 1;

// Bought fights raise the day's limit instead of lowering the used count. With five a day, one
// bought and six used, 5 + 1 - 6 leaves 0.
int fightsLeft(const ArenaLord& arena) {
    return std::max(0, kRankFightsPerDay + arena.fightsbought() - arena.fightsused());
}

// Rounds up, so a single millisecond left still counts as one second and 0 means that the
// cool-down is truly over. With 1500 ms left it gives 2. A cleared end time lies far in the past
// and also gives 0.
int coolDownSeconds(const ArenaLord& arena, Millis now) {
    return static_cast<int>(std::max<Millis>(0, (arena.cooldownends() - now + kSecond - 1) / kSecond));
}

/// What an opponent's row, a record and a fight need to know of a lord of the ladder.
struct Contender {
    int roleId = 0;
    std::string name;
    int figure = 0;
    int level = 0;
    std::int64_t integral = 0;
    // The line-up, the power and the card all come from the same unit ids, so what a row shows is
    // what the fight uses.
    LineUp team;
    int power = 0;
    std::string card;
};

// Builds a copy of the opponent's figures, which stays unchanged when ranks or points move
// afterwards. A role id that no longer exists is refused.
Contender contenderOf(const tables::Config& cfg, const World& world, int roleId) {
    const Lord* lord = findRole(world, roleId);
    require(lord, "ARENA_NO_ANIMY");
    std::vector<int> team = unitIdsOf(lord->role().arenaformation());
    // A defence team that yields no units falls back to the lord's strongest one. The line-up is
    // then built again, since the ids may have changed.
    if (storedLineUp(cfg, *lord, team).empty()) team = strongestOf(cfg, *lord);
    const LineUp members = storedLineUp(cfg, *lord, team);
    return {roleId,
            lord->role().name(),
            tables::clampedInt(lord->role().figure()),
            tables::clampedInt(lord->role().level()),
            lord->role().integral(),
            members,
            powerOf(cfg, *lord, team),
            teamCardText(*lord, members)};
}

ArenaRecord recordAgainst(const Contender& other, bool won, int change, Millis now) {
    ArenaRecord record;
    record.set_result(won);
    // Stored without its sign; whether points were won or lost follows from the result.
    record.set_change(std::abs(change));
    record.set_figure(other.figure);
    record.set_name(other.name);
    record.set_level(other.level);
    record.set_at(now);
    return record;
}

// A loss takes no more than the lord has: with 3 points and a change of -5 it spends 3 and leaves
// 0. A change of 0 touches nothing.
void changePoints(const tables::Config& cfg, Lord& lord, int change) {
    if (change > 0) grant(cfg, lord, {tables::kPoints, change});
    if (change < 0) spend(lord, {tables::kPoints, std::min<std::int64_t>(-change, lord.role().integral())});
}

/// His own fights, and those that the world's lords started against him, the newest first.
std::vector<ArenaRecord> recordsOf(const World& world, const Lord& lord) {
    std::vector<ArenaRecord> records(lord.arena().rankrecords().begin(), lord.arena().rankrecords().end());
    for (const Challenge& challenge : world.society().challenges()) {
        const Lord* attacker = findRole(world, challenge.attackerid());
        // Skips challenges of other kinds, those against other lords, and those whose attacker is
        // gone and could not be named.
        if (challenge.kind() != kRankChallenge || challenge.defenderid() != lord.role().roleid() || !attacker) continue;
        ArenaRecord& record = records.emplace_back();
        // The challenge is stored from the attacker's side, so the result is turned round for the
        // defender. No change of points is set, and the row shows 0.
        record.set_result(!challenge.attackerwon());
        record.set_figure(attacker->role().figure());
        record.set_name(attacker->role().name());
        record.set_level(attacker->role().level());
        record.set_at(challenge.at());
    }
    // The sort is stable: at equal times his own fights stay ahead of the challenges against him.
    std::ranges::stable_sort(records, std::greater(), &ArenaRecord::at);
    return records;
}

// Fills the part that the panel and the fight's result share: opponents, own standing and records.
// It reads the current state, so callers must finish their changes first.
template <class Response>
void describeLadder(Context& context, Response& response, bool drawAgain) {
    World& world = context.world();
    Lord& lord = context.lord();
    ArenaLord& mine = *lord.mutable_arena();
    const int roleId = lord.role().roleid();
    // Rank 0 means that an offered lord is no longer on the ladder; one such lord is enough to
    // draw the whole list anew.
    const bool stale = std::ranges::any_of(mine.offered(), [&](int id) { return rankOf(world, id) == 0; });
    if (drawAgain || stale || mine.offered().empty()) {
        const std::vector<int> drawn = drawOpponents(world, roleId, context.dice);
        // The drawn ids are stored because `rankBattle` accepts only opponents from this list.
        // Each draw replaces the former list.
        mine.mutable_offered()->Assign(drawn.begin(), drawn.end());
    }
    for (const int id : mine.offered()) {
        const Contender other = contenderOf(context.cfg, world, id);
        ArenaData& row = *response.add_arenadata();
        row.set_roleid(id);
        row.set_figure(other.figure);
        row.set_name(other.name);
        row.set_rank(rankOf(world, id));
        row.set_level(other.level);
        row.set_integral(other.integral);
        row.set_power(other.power);
        row.set_formation(other.card);
    }
    response.set_myrank(rankOf(world, roleId));
    response.set_count(fightsLeft(mine));
    response.set_integral(lord.role().integral());
    response.set_cooldown(coolDownSeconds(mine, context.now));
    response.set_resetcount(mine.cooldownscleared());
    for (const ArenaRecord& record : recordsOf(world, lord)) {
        ArenaRecordData& shown = *response.add_arenarecorddata();
        shown.set_result(record.result());
        shown.set_change(record.change());
        shown.set_figure(record.figure());
        shown.set_name(record.name());
        shown.set_level(record.level());
        shown.set_time(agoText(record.at(), context.now));
    }
}

// The way in for the panel and for a fight: it checks the level and then makes sure that the lord
// is on the ladder, so that he has a rank to draw opponents by.
Lord& rankedLord(Context& context) {
    Lord& lord = context.lord();
    require(lord.role().level() >= rules::kArenaLevel, "LEVEL_NOT_REACH");
    enterLadder(context.world(), lord.role().roleid());
    return lord;
}

void rankInfo(Context& context, const ArenaRankInfoRequest&, ArenaRankInfoResponse& response) {
    rankedLord(context);
    describeLadder(context, response, true);
}

void saveFormation(Context& context, const ArenaSaveFormationRequest& request, ArenaSaveFormationResponse&) {
    setDefenceTeam(context.cfg, context.lord(), teamOf(request));
}

void rankBattle(Context& context, const ArenaRankBattleRequest& request, ArenaRankBattleResponse& response) {
    Lord& lord = rankedLord(context);
    ArenaLord& arena = *lord.mutable_arena();
    // An opponent from an earlier draw is refused, even if he is still on the ladder.
    require(std::ranges::count(arena.offered(), request.animyid()) > 0, "ARENA_NO_ANIMY");
    require(fightsLeft(arena) > 0, "ARENA_COUNT_NOT_ENOUGH");
    require(coolDownSeconds(arena, context.now) == 0, "ARENA_TIME_NO_COOLDOWN");
    BattleData& battle = *response.mutable_battledata();
    battle.set_id(kRankBattleId + rankOf(context.view(), request.animyid()));
    *battle.mutable_attacker() = lineUpOf(context.cfg, lord, teamOf(request));
    *battle.mutable_defender() = contenderOf(context.cfg, context.view(), request.animyid()).team;
    // Links the coming result to this opponent. The fight and its cool-down are charged in
    // `rankResult`, not here.
    arena.set_fightingid(request.animyid());
    forgetAnswer(lord);
}

void rankResult(Context& context, const ArenaRankBattleResultRequest& request,
                ArenaRankBattleResultResponse& response) {
    Lord& lord = context.lord();
    // Must come before every other step: a repeated message would otherwise fail the next check,
    // as the opponent's id is cleared by the first one.
    if (answeredBefore(lord, request, response)) return;
    ArenaLord& mine = *lord.mutable_arena();
    require(mine.fightingid() != 0 && mine.fightingid() == request.animyid(), "REQUEST_PARAM_INVALID");
    mine.clear_fightingid();
    mine.set_fightsused(mine.fightsused() + 1);
    // The cool-down runs from the result, not from the start of the fight, and follows a defeat as
    // well as a victory.
    mine.set_cooldownends(context.now + kRankCoolDown);
    countDeed(lord, kArenaFight);

    World& world = context.world();
    const Contender other = contenderOf(context.cfg, world, request.animyid());
    const int roleId = lord.role().roleid();
    // Must be read before the ranks are settled, since the pay depends on whether the lord rose. A
    // smaller number is better: going from 12 to 8 counts as a rise, while beating someone below
    // him does not.
    const int rankBefore = rankOf(world, roleId);
    if (request.result()) settleRanks(world, roleId, other.roleId);
    const RankPay pay = payOf(request.result(), rankOf(world, roleId) < rankBefore, lord.role().level());
    changePoints(context.cfg, lord, pay.integral);
    grant(context.cfg, lord, {{tables::kSilver, pay.copper}, {tables::kIngots, pay.gold}});
    addRecord(*mine.mutable_rankrecords(), recordAgainst(other, request.result(), pay.integral, context.now));
    // Only defenders who are players get a record of their own; for them the result is turned
    // round and the change is 0.
    if (Lord* defender = findRole(world, other.roleId); defender && !isServerPlayed(*defender)) {
        const Contender attacker = contenderOf(context.cfg, world, roleId);
        addRecord(*defender->mutable_arena()->mutable_rankrecords(),
                  recordAgainst(attacker, !request.result(), 0, context.now));
    }

    response.set_result(request.result());
    // A win shows at least one star and at most three, so a reported 0 becomes 1 and a 7 becomes
    // 3.
    response.set_star(request.result() ? std::clamp<std::int64_t>(request.star(), 1, 3) : 0);
    // Shows gains only. Lost points appear through the new total that `describeLadder` sets.
    response.set_integraladd(std::max(0, pay.integral));
    response.set_copper(pay.copper);
    response.set_gold(pay.gold);
    describeLadder(context, response, true);
    // Comes last, so that the remembered answer holds the complete ladder and not a half-filled
    // response.
    rememberAnswer(lord, request, response);
}

void cleanCoolDown(Context& context, const ArenaRankCleanCoolDownRequest&, ArenaRankCleanCoolDownResponse&) {
    Lord& lord = context.lord();
    ArenaLord& arena = *lord.mutable_arena();
    require(coolDownSeconds(arena, context.now) > 0, "REQUEST_PARAM_INVALID");
    // The price follows the number of cool-downs cleared since the day began, counted before this
    // one: the first is priced with 0. If the payment throws, the cool-down stays.
    spend(lord, {tables::kIngots, rules::coolDownClearPrice(arena.cooldownscleared())});
    arena.set_cooldownscleared(arena.cooldownscleared() + 1);
    arena.clear_cooldownends();
}

void buyCount(Context& context, const ArenaRankBuyCountRequest&, ArenaRankBuyCountResponse&) {
    Lord& lord = context.lord();
    ArenaLord& arena = *lord.mutable_arena();
    // A fight can be bought only when none is left, so at most one bought fight is in hand at a
    // time.
    require(fightsLeft(arena) == 0, "REQUEST_PARAM_INVALID");
    spend(lord, {tables::kIngots, rules::kRankFightPrice});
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
