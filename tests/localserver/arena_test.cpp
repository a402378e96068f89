/*
 * Drives the arena's rules and request handlers on a local server that lives in a temporary
 * folder, and checks the replies, the refusals and the stored state. The first test calls the
 * ladder functions on bare worlds, with no server at all. The others run inside one edit of the
 * world: a lord of a chosen level is added, requests go through the router to their handlers, and
 * limits such as cool-downs or kill counts are often written straight into the lord's record
 * instead of being played out. Steps within a test build on one another, so their order matters.
 */
#include <gmock/gmock.h>

#include "localserver/handlers/handlers.h"
#include "localserver/local_server.h"
#include "localserver/rules/arena_ladder.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/world/society.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

using namespace protocol;

// Turns the outcome of a request into text that can be compared: the refusal's code, or an empty
// string when the request went through. An expected "" therefore means "accepted". An exception of
// another type is not caught here and fails the test.
std::string refusalOf(const std::function<void()>& request) {
    try {
        request();
        return "";
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
}

// The server is built from the config and the folder's path, so both must stay declared above it:
// members are constructed in the order of their declaration. The constructor's poll runs after
// that, when the members exist.
struct ServerArenaTest : testing::Test {
    /// Calls the arena's handlers directly, inside one change of the world, for a lord of that level.
    void play(int level, const std::function<void(Context&)>& test) {
        // The lord is created inside the edit and under the same name, "lord", that the edit is
        // opened for; this is what lets context.lord() and context.role() find him in the tests.
        // The level is set after his creation, so it replaces the one he starts with.
        server.game.edit("lord", [&](Context& context) {
            kArena.addHandlers(router);
            Lord& lord = addLord(context.cfg, context.world(), "lord", "lord", 1018, context.now);
            lord.mutable_role()->set_level(level);
            // Silver enough for the stakes and fees of the ring tests, the largest of which is a
            // pool of 100,000.
            grant(context.cfg, lord, {tables::kSilver, 500'000});
            test(context);
        });
    }
    // The handler is looked up by the type of the request, so its handlers must have been added to
    // the router first, as play does. The response type cannot be deduced from the arguments and
    // has to be named at the call. A Refusal thrown by the handler passes through to the caller.
    template <class Response>
    Response ask(Context& context, const Message& request) {
        Response response;
        router.find(typeOf(request))->handle(context, request, response);
        return response;
    }
    // The id of the unit itself, which formations and battle requests ask for, not that of its
    // kind. It needs a lord with at least one unit.
    static int firstUnit(Context& context) { return context.role().generalsdata(0).id(); }

    /// The world's lords and ladder are made at the first poll.
    ServerArenaTest() { server.game.poll(0); }

    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    LocalServer server{cfg, testkit::serverOptions(folder.path())};
    Router router;
};

TEST(ServerArenaLadderTest, AWinOverAHigherRankSwapsTheTwoAndNothingElseMovesTheLadder) {
    struct Case {
        int winner, loser;
        std::vector<int> ladder;
    };
    // Each row starts from a fresh ladder 1, 2, 3, 4, where an id is also its rank. 4 beating 2
    // exchanges just these two and gives 1, 4, 3, 2, with 3 left in place. The other rows change
    // nothing: 2 already stands above 4, 9 is not on the ladder, and 1 meets himself.
    for (const Case& row :
         {Case{4, 2, {1, 4, 3, 2}}, Case{2, 4, {1, 2, 3, 4}}, Case{3, 9, {1, 2, 3, 4}}, Case{1, 1, {1, 2, 3, 4}}}) {
        World world;
        for (const int id : {1, 2, 3, 4}) world.mutable_society()->add_ladder(id);
        settleRanks(world, row.winner, row.loser);
        EXPECT_THAT(world.society().ladder(), testing::ElementsAreArray(row.ladder))
            << row.winner << " over " << row.loser;
    }
    World world;
    for (int id = 1; id <= 20; ++id) world.mutable_society()->add_ladder(id);
    // A fixed seed keeps the draws the same from run to run. The three draws share these dice, so
    // changing the order of the rows changes what is drawn.
    Dice dice(7);
    // With twenty ids in order, id and rank are again the same number. Rank 15 gets opponents from
    // the six places above him, 9 to 14. Near the top there are too few places above, so ranks
    // below are used as well: rank 1 draws from 2 to 4, and rank 3 from 1 to 4 without himself.
    for (const auto& [roleId, lowest, highest] : {std::tuple{15, 9, 14}, {1, 2, 4}, {3, 1, 4}}) {
        const std::vector<int> drawn = drawOpponents(world, roleId, dice);
        EXPECT_EQ(drawn.size(), 3u);
        EXPECT_TRUE(std::ranges::is_sorted(drawn));
        for (const int id : drawn) EXPECT_TRUE(id >= lowest && id <= highest && id != roleId) << roleId;
    }
    // With the first flag set, the second one raises the integral. With neither set the integral
    // is negative, so it is taken away and not merely smaller.
    EXPECT_GT(payOf(true, true, 30).integral, payOf(true, false, 30).integral);
    EXPECT_LT(payOf(false, false, 30).integral, 0);
}

TEST_F(ServerArenaTest, TheRankingOpensAtLevelTenTheGauntletAtThirtyAndTheRingAtForty) {
    play(9, [&](Context& context) {
        // True for this one refusal alone. A request that succeeds, or that is refused for another
        // reason, such as a second run or a ring that already stands, counts as having passed the
        // level check, so the loop can repeat its requests without clearing what earlier ones
        // left.
        const auto unlevelled = [&](const std::function<void()>& request) {
            return refusalOf(request) == "LEVEL_NOT_REACH";
        };
        // The last level below each threshold and the threshold itself, so a comparison that is
        // off by one fails at 9 or 10, 29 or 30, 39 or 40.
        for (const int level : {9, 10, 29, 30, 39, 40}) {
            SCOPED_TRACE(level);
            context.lord().mutable_role()->set_level(level);
            EXPECT_EQ(unlevelled([&] { ask<ArenaRankInfoResponse>(context, ArenaRankInfoRequest()); }), level < 10);
            ArenaTenBattleRequest run;
            run.set_roundid(1);
            run.set_generalid1(firstUnit(context));
            EXPECT_EQ(unlevelled([&] { ask<ArenaTenBattleResponse>(context, run); }), level < 30);
            ArenaSetChallengeRequest ring;
            ring.set_type(1);
            // A formation travels as JSON text. The doubled braces are fmt's escape for single
            // ones, so unit 12 would give [{"value":12}].
            ring.set_formation1(fmt::format(R"([{{"value":{}}}])", firstUnit(context)));
            ring.set_money(10'000);
            ring.set_count(5);
            EXPECT_EQ(unlevelled([&] { ask<ArenaSetChallengeResponse>(context, ring); }), level < 40);
        }
    });
}

TEST_F(ServerArenaTest, ARankedFightNeedsAnOfferedOpponentAChallengeAndNoCoolDown) {
    play(20, [&](Context& context) {
        const ArenaRankInfoResponse info = ask<ArenaRankInfoResponse>(context, ArenaRankInfoRequest());
        ASSERT_EQ(info.arenadata_size(), 3);
        EXPECT_EQ(info.count(), kRankFightsPerDay);
        ArenaRankBattleRequest fight;
        fight.set_generalid1(firstUnit(context));
        // An id that is not among the three offered. The next request names one that is, so the
        // refusals after it have other causes.
        fight.set_animyid(123);
        EXPECT_EQ(refusalOf([&] { ask<ArenaRankBattleResponse>(context, fight); }), "ARENA_NO_ANIMY");
        fight.set_animyid(info.arenadata(0).roleid());
        ArenaLord& arena = *context.lord().mutable_arena();
        // Both obstacles are set at once to show their order: the used-up challenges are reported
        // first, and the cool-down only after a further challenge has been bought.
        arena.set_fightsused(kRankFightsPerDay);
        arena.set_cooldownends(context.now + kRankCoolDown);
        EXPECT_EQ(refusalOf([&] { ask<ArenaRankBattleResponse>(context, fight); }), "ARENA_COUNT_NOT_ENOUGH");
        EXPECT_EQ(refusalOf([&] { ask<ArenaRankBuyCountResponse>(context, ArenaRankBuyCountRequest()); }), "");
        EXPECT_EQ(refusalOf([&] { ask<ArenaRankBattleResponse>(context, fight); }), "ARENA_TIME_NO_COOLDOWN");
        context.lord().mutable_arena()->clear_cooldownends();
        const BattleData battle = ask<ArenaRankBattleResponse>(context, fight).battledata();
        EXPECT_EQ(battle.attacker_size(), 1);
        EXPECT_FALSE(battle.defender().empty());

        ArenaRankBattleResultRequest result;
        // A fight against the first opponent is under way, so a result that names the second one
        // matches nothing and is refused.
        result.set_animyid(info.arenadata(1).roleid());
        result.set_result(true);
        EXPECT_EQ(refusalOf([&] { ask<ArenaRankBattleResultResponse>(context, result); }), "REQUEST_PARAM_INVALID");
        result.set_animyid(fight.animyid());
        const ArenaRankBattleResultResponse end = ask<ArenaRankBattleResultResponse>(context, result);
        // The winner takes the beaten opponent's place on the ladder, so his new rank is the one
        // shown for that opponent in the offer.
        EXPECT_EQ(end.myrank(), info.arenadata(0).rank());
        // Five challenges of the day and one bought, less the five marked as used and the one just
        // fought, leave none.
        EXPECT_EQ(end.count(), 0);
        // The reply counts in seconds, while the record keeps a moment in the units of
        // context.now. The whole cool-down is left because the clock stands still inside the edit.
        EXPECT_EQ(end.cooldown(), kRankCoolDown / kSecond);
        // After a reconnection the same message comes again: it gets its answer once more, and nothing else.
        const int silver = context.role().copper();
        const ArenaRankBattleResultResponse again = ask<ArenaRankBattleResultResponse>(context, result);
        // Comparing the serialized bytes covers the whole reply, not only the fields checked
        // above.
        EXPECT_EQ(again.SerializeAsString(), end.SerializeAsString());
        EXPECT_EQ(context.role().copper(), silver);
        EXPECT_EQ(context.lord().arena().rankrecords_size(), 1);
        // The daily task of ranked fights counts this one once.
        ASSERT_EQ(context.lord().services().deeds_size(), 1);
        EXPECT_EQ(context.lord().services().deeds(0).value(), 1);
        // One changed field makes it a different message, so it is no repetition, and with no
        // fight open it is refused.
        result.set_star(2);
        EXPECT_EQ(refusalOf([&] { ask<ArenaRankBattleResultResponse>(context, result); }), "REQUEST_PARAM_INVALID");

        // The same message after a new fight is that fight's own.
        result.set_star(0);
        // Three things stand in the way of a second fight with the same opponent, and these lines
        // remove them: the cool-down, the spent challenges (two bought instead of one leaves one
        // more) and his place among the offered opponents.
        context.lord().mutable_arena()->clear_cooldownends();
        context.lord().mutable_arena()->set_fightsbought(2);
        context.lord().mutable_arena()->mutable_offered()->Add(fight.animyid());
        ask<ArenaRankBattleResponse>(context, fight);
        ask<ArenaRankBattleResultResponse>(context, result);
        // A second record shows that the result was counted for the new fight. Had it been taken
        // for a repetition of the first, there would still be one.
        EXPECT_EQ(context.lord().arena().rankrecords_size(), 2);
    });
}

TEST_F(ServerArenaTest, ClearingACoolDownCostsTenIngotsMoreEachTimeOfTheDayAndAChallengeTwentyWhateverTheClears) {
    play(20, [&](Context& context) {
        grant(cfg, context.lord(), {tables::kIngots, 1'000});
        const auto ingots = [&] { return context.role().gold(); };
        const auto info = [&] { return ask<ArenaRankInfoResponse>(context, ArenaRankInfoRequest()); };
        const auto coolDown = [&] { context.lord().mutable_arena()->set_cooldownends(context.now + kRankCoolDown); };
        // Marks as used the day's five challenges and those bought so far, so that none is left. A
        // purchase is accepted only then, and it brings the count to exactly 1.
        const auto useUp = [&] {
            ArenaLord& arena = *context.lord().mutable_arena();
            arena.set_fightsused(kRankFightsPerDay + arena.fightsbought());
        };
        EXPECT_EQ(info().count(), 5);
        // Clears and bought challenges take turns, so that a price that counted the other one would be off.
        struct Step {
            bool clears;
            int price, resets;
        };
        // The clears cost 10, 20 and 30, while each challenge costs 20. If purchases counted
        // towards the price of a clear, the third step would cost 30 instead of 20. The steps add
        // up to 120 ingots, well within the 1,000 granted.
        for (const Step& step : {Step{true, 10, 1}, Step{false, 20, 1}, Step{true, 20, 2}, Step{false, 20, 2},
                                 Step{false, 20, 2}, Step{true, 30, 3}}) {
            const int before = ingots();
            if (step.clears) {
                coolDown();
                ask<ArenaRankCleanCoolDownResponse>(context, ArenaRankCleanCoolDownRequest());
                EXPECT_EQ(info().cooldown(), 0);
            } else {
                useUp();
                ask<ArenaRankBuyCountResponse>(context, ArenaRankBuyCountRequest());
                EXPECT_EQ(info().count(), 1);
            }
            EXPECT_EQ(ingots(), before - step.price);
            EXPECT_EQ(info().resetcount(), step.resets);
        }
        // Nothing to clear, or challenges left: nothing is sold.
        const int before = ingots();
        EXPECT_EQ(refusalOf([&] { ask<ArenaRankCleanCoolDownResponse>(context, ArenaRankCleanCoolDownRequest()); }),
                  "REQUEST_PARAM_INVALID");
        EXPECT_EQ(refusalOf([&] { ask<ArenaRankBuyCountResponse>(context, ArenaRankBuyCountRequest()); }),
                  "REQUEST_PARAM_INVALID");
        EXPECT_EQ(ingots(), before);

        // A new day sets the number of clears back to 0, so the next one costs 10 again and not
        // 40.
        kArena.beginDay(cfg, context.lord());
        EXPECT_EQ(info().resetcount(), 0);
        coolDown();
        ask<ArenaRankCleanCoolDownResponse>(context, ArenaRankCleanCoolDownRequest());
        EXPECT_EQ(ingots(), before - 10);
    });
}

TEST_F(ServerArenaTest, TheGauntletWantsItsAwardClaimedBeforeANewRunAndCountsItsResets) {
    play(35, [&](Context& context) {
        ArenaLord& arena = *context.lord().mutable_arena();
        // A run that ended after four kills, written straight into the record: its award is
        // unclaimed and the day's challenge is used.
        arena.set_awardwaiting(true);
        arena.set_challenged(true);
        arena.set_killcount(4);
        ArenaTenBattleRequest start;
        start.set_roundid(1);
        start.set_generalid1(firstUnit(context));
        EXPECT_EQ(refusalOf([&] { ask<ArenaTenBattleResponse>(context, start); }), "ARENA_GET_AWARD");
        EXPECT_EQ(refusalOf([&] { ask<ArenaTenResetResponse>(context, ArenaTenResetRequest()); }), "ARENA_GET_AWARD");
        const int silver = context.role().copper();
        ask<ArenaTenAwardResponse>(context, ArenaTenAwardRequest());
        EXPECT_EQ(context.role().copper(), silver + cfg.multiKill.at(4).award1.at(0).amount);
        EXPECT_EQ(refusalOf([&] { ask<ArenaTenAwardResponse>(context, ArenaTenAwardRequest()); }),
                  "ARENA_AWARD_GET_ALREADY");
        // With the award claimed, the next obstacle shows: the challenge is still marked as used,
        // and only a reset or a new day lifts that.
        EXPECT_EQ(refusalOf([&] { ask<ArenaTenBattleResponse>(context, start); }), "ARENA_HAVE_CHALLENGE_ALREADY");
        ArenaTenBoxRequest box;
        box.set_index(1);
        // Four kills are one short of the five that the first box wants. Index 4 below is refused
        // differently, because there are only three boxes.
        EXPECT_EQ(refusalOf([&] { ask<ArenaTenBoxResponse>(context, box); }), "ARENA_KILL_NOT_ENOUGH");
        box.set_index(4);
        EXPECT_EQ(refusalOf([&] { ask<ArenaTenBoxResponse>(context, box); }), "NUM_WRONG");

        const int allowed = cfg.vip.at(context.role().vip()).multikillReset;
        // The number of resets depends on the lord's VIP level. The challenge is marked as used
        // again after each one, so that the next has something to reset. With an allowance of 0
        // the loop is skipped and the first reset is already refused.
        for (int reset = 0; reset < allowed; ++reset) {
            EXPECT_EQ(ask<ArenaTenResetResponse>(context, ArenaTenResetRequest()).refreshcount(), reset + 1);
            context.lord().mutable_arena()->set_challenged(true);
        }
        EXPECT_EQ(refusalOf([&] { ask<ArenaTenResetResponse>(context, ArenaTenResetRequest()); }),
                  "ARENA_REFRESH_NOT_ENOUGH");
        kArena.beginDay(cfg, context.lord());
        const ArenaTenInfoResponse info = ask<ArenaTenInfoResponse>(context, ArenaTenInfoRequest());
        // isgetaward is true here because the award was claimed above and none is waiting.
        EXPECT_TRUE(info.refreshcount() == 0 && !info.ischallenged() && info.isgetaward());
        EXPECT_EQ(info.arenadata_size(), 10);
        // The entries count from 0 and the table's rows from 1, so entry 9 is the tenth opponent.
        // His level is the lord's 35 plus what row 10 adds.
        EXPECT_EQ(info.arenadata(9).level(), 35 + cfg.multiKill.at(10).levelAdd);
    });
}

TEST_F(ServerArenaTest, TheGauntletsAwardIsTheThreeOfItsKillsRowAndItsBoxesOpenAtFiveSevenAndNineKills) {
    play(35, [&](Context& context) {
        // Silver and ingots are fields of the role, other things are counted among the lord's
        // holdings. This reads either by the award's id.
        const auto held = [&](const tables::Award& award) {
            if (award.id == tables::kSilver) return context.role().copper();
            return award.id == tables::kIngots ? context.role().gold() : amountOf(context.lord(), award.id);
        };
        for (const int kills : {3, 6, 10}) {
            SCOPED_TRACE(kills);
            const tables::MultiKillRow& row = cfg.multiKill.at(kills);
            const std::vector<tables::Award> awards = {row.award1.at(0), row.award2.at(0), row.award3.at(0)};
            std::vector<int> before;
            // The three amounts are read before the claim, and each is compared on its own
            // afterwards. This works only while the three awards of a row are different things.
            for (const tables::Award& award : awards) before.push_back(held(award));
            ArenaLord& arena = *context.lord().mutable_arena();
            arena.set_killcount(kills);
            arena.set_awardwaiting(true);
            ask<ArenaTenAwardResponse>(context, ArenaTenAwardRequest());
            for (size_t i = 0; i < awards.size(); ++i) {
                EXPECT_EQ(held(awards[i]), before[i] + awards[i].amount) << awards[i].id;
            }
        }
        struct Case {
            int bestKills;
            std::vector<std::string> refusals;  // of the boxes 1, 2 and 3
        };
        // The best kills lie just below and on the thresholds: 4 opens nothing, 6 still only the
        // first box, 7 the second too, and 9 the third.
        for (const Case& row : {Case{4, {"ARENA_KILL_NOT_ENOUGH", "ARENA_KILL_NOT_ENOUGH", "ARENA_KILL_NOT_ENOUGH"}},
                                Case{6, {"", "ARENA_KILL_NOT_ENOUGH", "ARENA_KILL_NOT_ENOUGH"}},
                                Case{7, {"", "", "ARENA_KILL_NOT_ENOUGH"}}, Case{9, {"", "", ""}}}) {
            SCOPED_TRACE(row.bestKills);
            ArenaLord& arena = *context.lord().mutable_arena();
            // Forgets the boxes opened for the previous row, so that the same ones can be opened
            // again.
            arena.clear_boxesopened();
            arena.set_bestkills(row.bestKills);
            // The current run has a single kill, which would open nothing. A box that opens
            // therefore goes by the best kills.
            arena.set_killcount(1);
            for (int box = 1; box <= 3; ++box) {
                ArenaTenBoxRequest request;
                request.set_index(box);
                ArenaTenBoxResponse opened;
                // Maps a box to the kills that open it: box 1 to row 5, box 2 to row 7, box 3 to
                // row 9.
                const tables::Award award = cfg.multiKill.at(2 * box + 3).box.at(0);
                const int before = held(award);
                EXPECT_EQ(refusalOf([&] { opened = ask<ArenaTenBoxResponse>(context, request); }),
                          row.refusals[box - 1])
                    << box;
                if (!row.refusals[box - 1].empty()) continue;
                // What it gives is the box of the row of the kills that open it.
                EXPECT_EQ(held(award), before + award.amount);
                EXPECT_EQ(opened.cfgid(), award.id);
                EXPECT_EQ(opened.amount(), award.amount);
            }
        }
    });
}

TEST_F(ServerArenaTest, ARingsStakeAndBoutsAreClampedAndItsTeamsRebuiltFromTheRoster) {
    play(45, [&](Context& context) {
        const int own = firstUnit(context);
        // The lord's own unit twice, an id that is not in his roster, and an entry without a unit
        // id. Only one mention of his own unit may survive in the team.
        const std::string named =
            fmt::format(R"([{{"value":{0}}},{{"value":{0}}},{{"value":999999}},{{"cfgId":1021}}])", own);
        struct Case {
            int type, money, count, rings, pool, bouts;
        };
        // A stake of 5 is raised to 10,000 and one of 250,000 lowered to 100,000, while 35,500
        // goes down to the full 30,000. The bouts are held between 5 and 20, so 99 becomes 20, 2
        // becomes 5, and 10 stays.
        for (const Case& row :
             {Case{1, 5, 99, 1, 10'000, 20}, Case{7, 250'000, 2, 3, 100'000, 5}, Case{1, 35'500, 10, 1, 30'000, 10}}) {
            const int silver = context.role().copper();
            ArenaSetChallengeRequest request;
            request.set_type(row.type);
            request.set_formation1(named);
            request.set_formation2(named);
            request.set_formation3(fmt::format(R"([{{"value":{}}}])", context.role().generalsdata(1).id()));
            request.set_money(row.money);
            request.set_count(row.count);
            ask<ArenaSetChallengeResponse>(context, request);
            const Ring& ring = *findRing(context.view(), context.role().roleid());
            EXPECT_EQ(ring.money(), row.pool);
            EXPECT_EQ(ring.count(), row.bouts);
            EXPECT_EQ(ring.teams_size(), row.type == 1 ? 1 : 3);
            // The second formation names the same unit as the first. A unit stands in one team
            // only, so the second team is left empty but keeps its place.
            EXPECT_TRUE(row.type == 1 || ring.teams(1).unitids().empty());
            EXPECT_THAT(ring.teams(0).unitids(), testing::ElementsAre(own));
            // The lord pays the adjusted stake, not the sum he asked for.
            EXPECT_EQ(context.role().copper(), silver - row.pool);
            // A lord holds one ring at a time. Giving it up therefore also clears the way for the
            // next row.
            EXPECT_EQ(refusalOf([&] { ask<ArenaSetChallengeResponse>(context, request); }), "REQUEST_PARAM_INVALID");
            ask<ArenaChallengeGiveUpResponse>(context, ArenaChallengeGiveUpRequest());
            // Four fifths of the pool come back: of 10,000 he gets 8,000, of 100,000 he gets
            // 80,000.
            EXPECT_EQ(context.role().copper(), silver - row.pool + row.pool * 4 / 5);
        }
        ArenaSetChallengeRequest stranger;
        stranger.set_type(1);
        // With the unknown unit dropped nobody is left to defend the ring, so the request is
        // refused outright.
        stranger.set_formation1(R"([{"value":999999}])");
        EXPECT_EQ(refusalOf([&] { ask<ArenaSetChallengeResponse>(context, stranger); }), "REQUEST_PARAM_INVALID");
    });
}

TEST_F(ServerArenaTest, AnAttackOnARingCostsAFifthOfItsPoolAndALostOneAddsTheFeeToThePool) {
    play(45, [&](Context& context) {
        Lord& owner = addLord(context.cfg, context.world(), "owner", "owner", 1018, context.now);
        owner.mutable_role()->set_level(50);
        const int ownerId = owner.role().roleid();
        const int defender = owner.role().generalsdata(0).id();
        const std::string team = fmt::format(R"([{{"value":{}}}])", firstUnit(context));
        struct Case {
            int pool, streak, bouts, fee;
        };
        // The fee is the pool's alone, whatever the streak and the bouts left; a fifth of it, rounded down.
        for (const Case& row : {Case{25'000, 3, 7, 5'000}, Case{24'999, 0, 20, 4'999}, Case{100'000, 12, 5, 20'000},
                                Case{10'004, 5, 2, 2'000}}) {
            SCOPED_TRACE(row.pool);
            // The ring is set up by the rule itself and not by a request, so that pools the
            // handler would round, such as 24,999, can be tried. A fifth of that is 4,999.8, which
            // costs 4,999.
            Ring& ring = setUpRing(context.world(), owner, {{defender}}, row.pool, row.bouts, context.now);
            ring.set_killcount(row.streak);
            const int silver = context.role().copper();
            ArenaChallengeBattleRequest attack;
            attack.set_type(ring.type());
            attack.set_formation1(team);
            attack.set_myroundid(1);
            attack.set_animyroundid(1);
            attack.set_roleid(ownerId);
            ask<ArenaChallengeBattleResponse>(context, attack);
            EXPECT_EQ(context.role().copper(), silver - row.fee);

            // The result is left unset, which reads as false: the attacker lost.
            ArenaChallengeBattleResultRequest lost;
            lost.set_type(attack.type());
            lost.set_myroundid(1);
            lost.set_animyroundid(1);
            lost.set_roleid(ownerId);
            EXPECT_TRUE(ask<ArenaChallengeBattleResultResponse>(context, lost).isended());
            // The fee was taken when the attack began, and losing takes nothing more. It moves to
            // the pool: 25,000 and 5,000 make 30,000.
            EXPECT_EQ(context.role().copper(), silver - row.fee);
            const Ring& held = *findRing(context.view(), ownerId);
            EXPECT_EQ(held.money(), row.pool + row.fee);
            EXPECT_EQ(held.killcount(), row.streak + 1);
            EXPECT_EQ(held.count(), row.bouts - 1);
            // Frees the owner for the next row's ring.
            takeDownRing(context.world(), ownerId);
        }
    });
}

TEST_F(ServerArenaTest, TheWorldsChallengesOfTheLordsRankStandAmongHisRecords) {
    play(20, [&](Context& context) {
        ask<ArenaRankInfoResponse>(context, ArenaRankInfoRequest());
        const Lord& attacker = *serverLords(context.view()).front();
        Challenge& challenge = *context.world().mutable_society()->add_challenges();
        challenge.set_attackerid(attacker.role().roleid());
        challenge.set_defenderid(context.role().roleid());
        challenge.set_attackerwon(true);
        // Three hours ago, which the record below shows as the text "3小时", an age in hours and not
        // a moment.
        challenge.set_at(context.now - 3 * 60 * kMinute);
        challenge.set_kind(1);
        const ArenaRankInfoResponse info = ask<ArenaRankInfoResponse>(context, ArenaRankInfoRequest());
        ASSERT_EQ(info.arenarecorddata_size(), 1);
        // The challenge is stored from the attacker's side. The lord was the defender, so the
        // attacker's win reads as his own loss, and the name shown is the attacker's.
        EXPECT_FALSE(info.arenarecorddata(0).result());
        EXPECT_EQ(info.arenarecorddata(0).name(), attacker.role().name());
        EXPECT_EQ(info.arenarecorddata(0).time(), "3小时");
    });
}

}  // namespace
}  // namespace localserver
