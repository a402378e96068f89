/*
 * Fights the campaign through its request handlers and checks what carries over between rounds,
 * what a stage pays and costs, and how daily counts, sweeps and resets are limited. A helper class
 * plays the client: it starts a round, gets the battle's state from the server and sends that
 * state back with the result, changed or not. A stage takes three rounds, played in order. Each
 * test runs in one edit of the world with a new lord, whose stamina, level or stage records are
 * often written directly to reach the case in question.
 */
#include <gmock/gmock.h>

#include "localserver/handlers/handlers.h"
#include "localserver/local_server.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/units.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/camp.pb.h"
#include "tests/support/handler_test.h"

namespace localserver {
namespace {

using namespace protocol;

// The one stage that requires no other before it, as a test below checks for the whole table, so a
// new lord can begin here.
constexpr int kFirstStage = 100101;

/// A lord who fights the campaign through its handlers, inside one change of the world.
class Campaigner {
public:
    // Registers the handlers and adds the lord, so one Campaigner is made for each edit. The
    // lord's name must be the one the edit was opened with, or context.role() would not mean him.
    Campaigner(Context& context, Router& router) : context_(context), router_(router) {
        addCampHandlers(router_);
        addLord(context.cfg, context.world(), "lord", "lord", 1018, context.now);
    }

    template <class Response>
    Response ask(const Message& request) {
        Response response;
        router_.find(typeOf(request))->handle(context_, request, response);
        return response;
    }
    // Sends the first two units of the roster, so the lord needs at least two. The helper goes
    // into the fifth place, and 0 stands for none. A refused start leaves as an exception, which
    // refusalOf turns into its code.
    BattleData start(int campId, int round, int helperId = 0) {
        const auto& roster = context_.role().generalsdata();
        BattleRequest request;
        request.set_campid(campId);
        request.set_roundid(round);
        request.set_generalid1(roster[0].id());
        request.set_generalid2(roster[1].id());
        request.set_generalid5(helperId);
        return ask<BattleResponse>(request).battledata();
    }
    // Reports a win with three stars, whatever the state says. The state and the chests are claims
    // of the client, and the tests use them to see which ones the server accepts.
    BattleResultResponse win(int campId, int round, const BattleData& state, const std::vector<int>& chests = {}) {
        BattleResultRequest request;
        request.set_result(true);
        request.set_star(3);
        request.set_campid(campId);
        request.set_roundid(round);
        *request.mutable_battledata() = state;
        for (const int item : chests) request.add_itemlist()->set_cfgid(item);
        return ask<BattleResultResponse>(request);
    }
    /// All three rounds of a stage.
    BattleResultResponse winStage(int campId) {
        BattleResultResponse end;
        // Each round's opening state is sent back unchanged, so no unit is wounded or lost on the
        // way. The answer to the third round is the one returned.
        for (int round = 1; round <= 3; ++round) end = win(campId, round, start(campId, round));
        return end;
    }

private:
    // Both are borrowed: the object must not outlive the edit that its context belongs to.
    Context& context_;
    Router& router_;
};

struct ServerCampTest : testkit::HandlerTest {
    void play(const std::function<void(Campaigner&, Context&)>& test) {
        server.game.edit("lord", [&](Context& context) {
            Campaigner lord(context, router);
            test(lord, context);
        });
    }
};

TEST_F(ServerCampTest, RoundsCarryWoundsAndPowerAndOnlyPossibleChests) {
    play([&](Campaigner& lord, Context& context) {
        // The second stage is closed until the first is won. Likewise round 2 cannot begin before
        // round 1 is won, and a result for round 3 does not fit the round under way.
        EXPECT_EQ(refusalOf([&] { lord.start(kFirstStage + 1, 1); }), "REQUEST_PARAM_INVALID");
        BattleData state = lord.start(kFirstStage, 1);
        EXPECT_EQ(refusalOf([&] { lord.start(kFirstStage, 2); }), "REQUEST_PARAM_INVALID");
        EXPECT_EQ(refusalOf([&] { lord.win(kFirstStage, 3, state); }), "REQUEST_PARAM_INVALID");

        // One unit falls, the other ends with 77 health and 640 power. The attack of 99999 is a
        // false claim: health and power are carried into the next round, the attack must not be.
        state.mutable_attacker(0)->mutable_attributedata()->set_curhp(0);
        AttributeData& survivor = *state.mutable_attacker(1)->mutable_attributedata();
        survivor.set_curhp(77);
        survivor.set_curmp(640);
        survivor.set_phyatk(99999);
        // An item that this stage's chests can really hold, taken from the table so that the test
        // follows changes to it.
        const int drop = cfg.getItemChestList(std::to_string(kFirstStage)).back()->itemId;
        // The result is sent twice, as after a lost reply. It claims the same item twice and one
        // that the stage does not give, yet at the end the lord holds a single piece of the
        // possible one.
        for (int sent = 0; sent < 2; ++sent)
            EXPECT_FALSE(lord.win(kFirstStage, 1, state, {drop, drop, 20115}).isended());

        state = lord.start(kFirstStage, 2);
        // The fallen unit is missing from round 2, although start names both.
        ASSERT_EQ(state.attacker_size(), 1);
        const AttributeData& carried = state.attacker(0).attributedata();
        EXPECT_TRUE(carried.curhp() == 77 && carried.curmp() == 640 && carried.phyatk() < 999);
        EXPECT_EQ(state.treasurenum(), 1);
        lord.win(kFirstStage, 2, state);
        const BattleResultResponse end = lord.win(kFirstStage, 3, lord.start(kFirstStage, 3));
        // Three stars were claimed, but two are granted after the loss of a unit in round 1.
        EXPECT_TRUE(end.isended() && end.star() == 2);
        EXPECT_EQ(amountOf(context.lord(), drop), 1);
        EXPECT_EQ(amountOf(context.lord(), 20115), 0);
        // The stage is over, so a report for its last round that carries round 2's state is
        // refused.
        EXPECT_EQ(refusalOf([&] { lord.win(kFirstStage, 3, state); }), "REQUEST_PARAM_INVALID");

        // A sweep asks for more than a won stage: with two stars it is refused, while the sweep
        // tests below use records with three.
        SaoDangRequest sweep;
        sweep.set_campid(kFirstStage);
        sweep.set_count(1);
        EXPECT_EQ(refusalOf([&] { lord.ask<SaoDangResponse>(sweep); }), "REWARD_CONDITIONS_NOT_ENOUGH");
    });
}

TEST_F(ServerCampTest, OnlyAGuildMatesGuardCanBeHiredAndHeIsNotSaved) {
    play([&](Campaigner& lord, Context& context) {
        Lord& mate = addLord(cfg, context.world(), "mate", "mate", 1004, 0);
        const GeneralData guard = describeUnit(cfg, mate, mate.role().generalsdata(0));
        mate.set_guardid(guard.id());
        mate.mutable_role()->set_gangid(7);
        // The guard exists and is posted, but the lord is not yet in guild 7, so he cannot be
        // found. Joining is the only thing that changes before the next try.
        EXPECT_EQ(refusalOf([&] { lord.start(kFirstStage, 1, guard.id()); }), "GENERAL_NOT_FOUND");

        context.role().set_gangid(7);
        const int silver = context.role().copper();
        const int mateSilver = roleOf(context.world(), mate.role().roleid()).role().copper();
        // His own two units and the hired guard.
        EXPECT_EQ(lord.start(kFirstStage, 1, guard.id()).attacker_size(), 3);
        EXPECT_EQ(context.role().copper(), silver - 5 * guard.power());
        // The price goes to the guard's master.
        EXPECT_EQ(roleOf(context.world(), mate.role().roleid()).role().copper(), mateSilver + 5 * guard.power());
        // The formation is kept as text, so it is searched for the guard's id. A guard saved there
        // would turn up in later fights without having been hired.
        EXPECT_THAT(context.role().defaultformation(), testing::Not(testing::HasSubstr(std::to_string(guard.id()))));
    });
}

TEST_F(ServerCampTest, TheGuildSpiritRaisesWhatAStagePays) {
    play([&](Campaigner& lord, Context& context) {
        const int paid = cfg.getCampPay(cfg.camp.at(kFirstStage)).silver;
        // Measures the silver gained by one full win of the stage. The first call is made without
        // a guild and gives the plain pay that the later ones are compared with.
        const auto winOnce = [&] {
            const int silver = context.role().copper();
            for (int round : {1, 2, 3}) lord.win(kFirstStage, round, lord.start(kFirstStage, round));
            return context.role().copper() - silver;
        };
        EXPECT_EQ(winOnce(), paid);

        // The spirit's share counts only for a member of the guild it belongs to.
        GuildLord& member = *context.lord().mutable_guild();
        member.set_angelguildid(1'000'001);
        member.set_angellevel(5);
        // The spirit belongs to guild 1,000,001. In the other guild the share is 0 and the pay
        // stays plain. In its own guild the share of level 5 is added and the result rounded to
        // whole silver.
        for (const int gangId : {1'000'002, 1'000'001}) {
            context.role().set_gangid(gangId);
            const double share = gangId == 1'000'001 ? cfg.angel.at(5).monyAdd : 0;
            EXPECT_EQ(winOnce(), std::lround(paid * (1 + share))) << gangId;
        }
    });
}

// A new lord wins the stages in table order and is granted nothing on the way. If stamina, level
// or the stage required before runs short anywhere, the refusal is thrown out of start and the
// test fails at the stage named by the trace.
TEST_F(ServerCampTest, WinningEachStageOnceGivesTheStaminaLevelsAndGeneralsForTheNext) {
    play([&](Campaigner& lord, Context& context) {
        // One sum per map. Chapters count from 1, hence the subtraction below, and at() throws if
        // a stage names a chapter beyond the list.
        std::vector<double> chapterStrength(cfg.getMapList().size());
        for (const tables::CampRow& stage : cfg.camp) {
            SCOPED_TRACE(stage.id);
            EXPECT_EQ(stage.requireBattle == 0, stage.id == kFirstStage);
            double& strength = chapterStrength.at(stage.chapter() - 1);
            for (int round = 1; round <= 3; ++round) {
                const BattleData state = lord.start(stage.id, round);
                EXPECT_LE(state.defender_size(), 5);
                // Health times attack serves as a rough measure of a foe. Summed by chapter, it
                // must not fall from one chapter to the next.
                for (const auto& foe : state.defender())
                    strength += foe.attributedata().hp() * foe.attributedata().phyatk();
                lord.win(stage.id, round, state);
            }
        }
        EXPECT_TRUE(std::ranges::is_sorted(chapterStrength));
        EXPECT_GT(context.role().level(), 30);
        EXPECT_GT(context.role().generalsdata(0).level(), 30);
        EXPECT_GE(context.role().generalsdata_size(), 5);
    });
}

TEST_F(ServerCampTest, ASweepUsesTheTicketsHeHasAndAnIngotForEachMissingOne) {
    play([&](Campaigner& lord, Context& context) {
        const tables::CampRow& stage = cfg.camp.at(kFirstStage);
        // A three-star record with its full count, so that the stage can be swept without being
        // fought first.
        CampData& record = *context.role().add_campdata();
        record.set_id(stage.id);
        record.set_mapid(stage.mapId);
        record.set_star(3);
        record.set_leftcount(stage.dailyFights());
        context.role().set_level(30);
        context.role().set_physical(1000);
        context.role().set_vip(4);
        const int sweeps = stage.dailyFights();
        // There must be more sweeps than the four tickets granted below, or no ingot would be
        // needed.
        ASSERT_GT(sweeps, 4);
        // What the sweeps bring of tickets or ingots, beside what they cost.
        const auto broughtOf = [&](const SaoDangResponse& reply, int id) {
            // The rewards may themselves hold tickets or ingots. They are added up from the rounds
            // of the reply and from the sweep award, which is given once per sweep, so that the
            // balances can be checked exactly.
            int brought = 0;
            for (const auto& round : reply.saodanglist()) {
                for (const ItemData& item : round.itemlist()) brought += item.cfgid() == id ? item.amount() : 0;
            }
            for (const tables::Award& award : cfg.getSweepAward(stage))
                brought += award.id == id ? sweeps * award.amount : 0;
            return brought;
        };
        // Removes whatever tickets the lord began with, so that he holds exactly four.
        spend(context.lord(), {tables::kSweepTicket, amountOf(context.lord(), tables::kSweepTicket)});
        grant(cfg, context.lord(), {tables::kSweepTicket, 4});
        SaoDangRequest request;
        request.set_campid(stage.id);
        request.set_count(sweeps);
        // One ingot too few. Ten sweeps with four tickets would lack six, so five ingots are
        // refused and six, set below, are enough.
        context.role().set_gold(sweeps - 4 - 1);
        EXPECT_EQ(refusalOf([&] { lord.ask<SaoDangResponse>(request); }), "GOLD_NOT_ENOUGH");
        // A refused request changes nothing on the server; called directly, the handler has taken the tickets.
        spend(context.lord(), {tables::kSweepTicket, amountOf(context.lord(), tables::kSweepTicket)});
        grant(cfg, context.lord(), {tables::kSweepTicket, 4});
        context.role().set_gold(sweeps - 4);
        const SaoDangResponse reply = lord.ask<SaoDangResponse>(request);
        // The payment uses up his ingots and tickets to the last one, so what he holds now is just
        // what the sweeps brought.
        EXPECT_EQ(context.role().gold(), broughtOf(reply, tables::kIngots));
        EXPECT_EQ(amountOf(context.lord(), tables::kSweepTicket), broughtOf(reply, tables::kSweepTicket));
        // Repeated sweeps are for VIP 4 and above; a single one needs no VIP.
        context.role().set_vip(3);
        EXPECT_EQ(refusalOf([&] { lord.ask<SaoDangResponse>(request); }), "VIP_LEVEL_NOT_EOUNGH");
        request.set_count(1);
        // Restores the day's fights, so that the count cannot be what refuses the single sweep.
        for (CampData& kept : *context.role().mutable_campdata()) {
            if (kept.id() == stage.id) kept.set_leftcount(stage.dailyFights());
        }
        // One ingot and no ticket are exactly the price of one sweep.
        context.role().set_gold(1);
        spend(context.lord(), {tables::kSweepTicket, amountOf(context.lord(), tables::kSweepTicket)});
        EXPECT_EQ(refusalOf([&] { lord.ask<SaoDangResponse>(request); }), "");
    });
}

TEST_F(ServerCampTest, AStageIsFoughtAsOftenADayAsItsKindAllowsAndOnlyAnEliteOnesCountIsReset) {
    struct Case {
        int battleType, fights;
    };
    play([&](Campaigner& lord, Context& context) {
        RoleData& role = context.role();
        role.set_level(99);
        role.set_gold(1000);
        // Finds the lord's record of a stage, or gives null if he has none. It points into the
        // role itself, so changes made by later requests show through it.
        const auto recordOf = [&](int campId) -> CampData* {
            const auto found = std::ranges::find(*role.mutable_campdata(), campId, &CampData::id);
            return found == role.mutable_campdata()->end() ? nullptr : &*found;
        };
        for (const Case& row : {Case{1, 10}, Case{2, 10}, Case{3, 3}, Case{4, 2}, Case{5, 1}}) {
            SCOPED_TRACE(row.battleType);
            const auto stage = std::ranges::find(cfg.camp, row.battleType, &tables::CampRow::battleType);
            ASSERT_NE(stage, cfg.camp.end());
            // Opens the stage by adding a win of the one it requires, unless an earlier row has
            // left such a record. The map is the id without its last two digits: 100101 lies on
            // map 1001.
            if (stage->requireBattle != 0 && !recordOf(stage->requireBattle)) {
                CampData& before = *role.add_campdata();
                before.set_id(stage->requireBattle);
                before.set_mapid(stage->requireBattle / 100);
                before.set_star(3);
            }
            role.set_physical(1000);
            lord.winStage(stage->id);
            // A won stage costs its stamina once, not once a round.
            EXPECT_EQ(role.physical(), 1000 - stage->energy);
            // Read only after the first win, because that win is what creates the record.
            CampData& record = *recordOf(stage->id);
            // The main line is never used up.
            if (row.battleType == 1) {
                EXPECT_EQ(record.leftcount(), row.fights);
                continue;
            }
            EXPECT_EQ(record.leftcount(), row.fights - 1);
            // Counts from 1 because one fight has already been won. A kind with a single fight a
            // day skips the loop.
            for (int fight = 1; fight < row.fights; ++fight) lord.winStage(stage->id);
            EXPECT_EQ(record.leftcount(), 0);
            // No fight left and too tired: the count is what he hears of.
            role.set_physical(0);
            EXPECT_EQ(refusalOf([&] { lord.start(stage->id, 1); }), "CAMP_COUNT_NOT_ENOUGH");
            role.set_physical(1000);

            ResetBattleCountRequest reset;
            reset.set_campid(stage->id);
            const int gold = role.gold();
            // Of the kinds tried here only 3 can be reset. For the others the refusal must also
            // leave the count at 0.
            if (row.battleType != 3) {
                EXPECT_EQ(refusalOf([&] { lord.ask<ResetBattleCountResponse>(reset); }), "CAMP_RESET_NOT_ENOUGH");
                EXPECT_EQ(record.leftcount(), 0);
                continue;
            }
            lord.ask<ResetBattleCountResponse>(reset);
            EXPECT_EQ(record.leftcount(), 3);
            EXPECT_EQ(role.gold(), gold - 20);
            // The count is full again, so there is nothing to reset, and no further ingots are
            // asked for.
            EXPECT_EQ(refusalOf([&] { lord.ask<ResetBattleCountResponse>(reset); }), "CAMP_NEED_NOT_RESET");
        }
    });
}

TEST_F(ServerCampTest, ARepeatedSweepIsAsLongAsTheStagesDailyFights) {
    struct Case {
        int battleType, sweeps;
    };
    play([&](Campaigner& lord, Context& context) {
        RoleData& role = context.role();
        role.set_level(99);
        role.set_vip(4);
        for (const Case& row : {Case{2, 10}, Case{3, 3}, Case{4, 2}, Case{5, 1}}) {
            SCOPED_TRACE(row.battleType);
            const auto stage = std::ranges::find(cfg.camp, row.battleType, &tables::CampRow::battleType);
            ASSERT_NE(stage, cfg.camp.end());
            // Gives three-star records to the stage and to the one it requires, so both conditions
            // of a sweep are met without a fight. An id of 0 means that no stage is required.
            for (const int id : {stage->requireBattle, stage->id}) {
                if (id == 0) continue;
                CampData& record = *role.add_campdata();
                record.set_id(id);
                record.set_mapid(id / 100);
                record.set_star(3);
                record.set_leftcount(row.sweeps);
            }
            role.set_physical(1000);
            // Ingots for the tickets he may lack, so that only the number of sweeps can be
            // refused.
            role.set_gold(1000);
            SaoDangRequest sweep;
            sweep.set_campid(stage->id);
            // One more than the day allows is refused as a whole and not cut down to the limit.
            sweep.set_count(row.sweeps + 1);
            EXPECT_EQ(refusalOf([&] { lord.ask<SaoDangResponse>(sweep); }), "NUM_WRONG");
            sweep.set_count(row.sweeps);
            EXPECT_EQ(lord.ask<SaoDangResponse>(sweep).saodanglist_size(), row.sweeps);
            // Each sweep costs the stage's full stamina. Since the sum counts only the accepted
            // request, it also shows that the refused one took none.
            EXPECT_EQ(role.physical(), 1000 - row.sweeps * stage->energy);
        }
    });
}

}  // namespace
}  // namespace localserver
