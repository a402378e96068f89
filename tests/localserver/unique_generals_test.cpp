/*
 * These tests drive gifts to generals, challenges for generals without a master and persuasions of
 * generals who have one, by calling the request handlers directly inside one edit of a polled game
 * world. Gifts raise a general's favour with the lord, and enough favour with enough stamina opens
 * a fight. A start request leaves a fight in progress, and a result request must follow it for the
 * same general. The tests set favour, stamina, level and day counts by hand to stand exactly on or
 * one short of each limit, then read both the refusal's name and the state left behind.
 */
#include <gmock/gmock.h>

#include "localserver/handlers/handlers.h"
#include "localserver/local_server.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/unique_generals.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/recruit.pb.h"
#include "rules/gates.h"
#include "tests/support/handler_test.h"

namespace localserver {
namespace {

using namespace protocol;

// Entry 10 names the general 1010, entry 13 the general 1013.
constexpr int kEntry = 10;
constexpr int kGeneral = 1010;
constexpr int kOtherEntry = 13;
constexpr int kOtherGeneral = 1013;

struct ServerUniqueGeneralsTest : testkit::HandlerTest {
    /// The world's lords are made at the first poll. Nobody holds the two generals of the tests.
    ServerUniqueGeneralsTest() {
        // The poll has to come before the edit, since before it there are no server lords whose
        // rosters could be cleared of the two generals.
        server.game.poll(0);
        server.game.edit("lord", [](Context& context) {
            for (Lord& lord : *context.world().mutable_lords()) {
                auto& roster = *lord.mutable_role()->mutable_generalsdata();
                for (const int general : {kGeneral, kOtherGeneral}) {
                    // Removal moves the kept generals forward and returns the leftover tail, which
                    // the erase then drops. For a lord without the general the tail is empty and
                    // his roster stays as it was.
                    const auto gone = std::ranges::remove(roster, general, &GeneralData::cfgid);
                    roster.erase(gone.begin(), gone.end());
                }
            }
        });
    }

    /// Calls the feature's handlers directly, inside one change of the world, for a lord of level 40.
    void play(const std::function<void(Context&, Lord&)>& test) {
        // The router, the lord and his means are set up within the same edit as the test body, so
        // the references handed to the test stay usable for its whole run. Level, stamina and
        // money are ample here, and a test that wants a refusal lowers one of them itself.
        server.game.edit("lord", [&](Context& context) {
            kRecruit.addHandlers(router);
            Lord& lord = addLord(context.cfg, context.world(), "lord", "lord", 1018, context.now);
            lord.mutable_role()->set_level(40);
            lord.mutable_role()->set_physical(100);
            grant(context.cfg, lord, {{tables::kSilver, 500'000}, {tables::kIngots, 1000}});
            test(context, lord);
        });
    }
    // The response type appears in no parameter, so each call has to name it. A request that is
    // accepted gives an empty string, which the table of cases below relies on for its passing
    // row.
    template <class Response>
    std::string refusal(Context& context, const Message& request) {
        return refusalOf([&] { ask<Response>(context, request); });
    }

    // The index picks the kind of gift: 1 is worth 5 favour and 2 is worth 10, as the first test
    // shows.
    static GeneralSwornRequest gift(int index, int entry = kEntry) {
        GeneralSwornRequest request;
        request.set_index(index);
        request.set_djtid(entry);
        return request;
    }
    // The battle id is left at zero, which asks for a new fight. To go on with one already begun,
    // the test sets the id itself. The lord needs at least one general, since the first in his
    // roster is sent.
    static ZMWYMJBattleRequest challenge(Lord& lord, int entry = kEntry) {
        ZMWYMJBattleRequest request;
        request.set_djtid(entry);
        request.set_generalid1(lord.role().generalsdata(0).id());
        return request;
    }
    static ZMWYMJFanJianRequest persuasion(Lord& lord, int entry = kOtherEntry) {
        ZMWYMJFanJianRequest request;
        request.set_djtid(entry);
        request.set_generalid1(lord.role().generalsdata(0).id());
        return request;
    }
};

TEST_F(ServerUniqueGeneralsTest, GiftsAreCountedCappedAndPaidFor) {
    play([&](Context& context, Lord& lord) {
        // The silver is read before the gifts, because the expected price is the sum of both:
        // 20'000 for gift 1 and gift 2 together.
        const int silver = lord.role().copper();
        EXPECT_EQ(ask<GeneralSwornResponse>(context, gift(1)).favorability(), 5);
        EXPECT_EQ(ask<GeneralSwornResponse>(context, gift(2)).favorability(), 15);
        EXPECT_EQ(lord.role().copper(), silver - 20'000);
        EXPECT_EQ(refusal<GeneralSwornResponse>(context, gift(3)), "NUM_WRONG");
        EXPECT_EQ(refusal<GeneralSwornResponse>(context, gift(1, 1)), "REQUEST_PARAM_INVALID");  // not a unique one

        // One point below the top, a gift worth 10 raises the favour by 1 and no further. The next
        // gift finds it full and is refused.
        setFavour(*lord.mutable_recruit(), kGeneral, kTopFavour - 1);
        EXPECT_EQ(ask<GeneralSwornResponse>(context, gift(2)).favorability(), kTopFavour);
        EXPECT_EQ(refusal<GeneralSwornResponse>(context, gift(1)), "GENERAL_FAVOR_FULL");
        // The day's gifts run out before the favour of another general does.
        lord.mutable_recruit()->set_giftcount(kGiftsADay);
        EXPECT_EQ(refusal<GeneralSwornResponse>(context, gift(1, kOtherEntry)), "GENERAL_FAVOR_COUNT_FULL");
        // The new day clears the count of gifts but keeps favour. The other general then stands at
        // exactly 5, so the gift refused above had added nothing to him.
        kRecruit.beginDay(context.cfg, lord);
        EXPECT_EQ(ask<GeneralSwornResponse>(context, gift(1, kOtherEntry)).favorability(), 5);
    });
}

TEST_F(ServerUniqueGeneralsTest, BelowTheFeaturesLevelGiftsAndFightsAreRefusedBeforeAnythingElse) {
    play([&](Context& context, Lord& lord) {
        lord.mutable_role()->set_level(rules::kUniqueGeneralsLevel - 1);
        // Silver and favour are compared after the three refusals, to show that a refused request
        // costs nothing and leaves no favour behind.
        const int silver = lord.role().copper();
        // Short of favour as well: the level is named.
        EXPECT_EQ(refusal<GeneralSwornResponse>(context, gift(1)), "LEVEL_NOT_REACH");
        EXPECT_EQ(refusal<ZMWYMJBattleResponse>(context, challenge(lord)), "LEVEL_NOT_REACH");
        EXPECT_EQ(refusal<ZMWYMJFanJianResponse>(context, persuasion(lord)), "LEVEL_NOT_REACH");
        EXPECT_EQ(lord.role().copper(), silver);
        EXPECT_EQ(favourOf(lord.recruit(), kGeneral), 0);

        lord.mutable_role()->set_level(rules::kUniqueGeneralsLevel);
        EXPECT_EQ(ask<GeneralSwornResponse>(context, gift(1)).favorability(), 5);
        // At exactly the required level the level gate lets the lord through, and the favour gate
        // behind it answers instead: he has 5 favour from the gift just given.
        EXPECT_EQ(refusal<ZMWYMJBattleResponse>(context, challenge(lord)), "GENERAL_CAN_NOT_CHALLENGE");
    });
}

TEST_F(ServerUniqueGeneralsTest, FightsRefuseInOrderAndACallerWithoutAFightIsRefused) {
    play([&](Context& context, Lord& lord) {
        // Short of favour and of stamina at once, the favour is named.
        lord.mutable_role()->set_physical(kFightStamina - 1);
        EXPECT_EQ(refusal<ZMWYMJBattleResponse>(context, challenge(lord)), "GENERAL_CAN_NOT_CHALLENGE");
        // Exactly the required favour is enough, so the same request now gets past that gate and
        // stops at stamina, which is still one short.
        setFavour(*lord.mutable_recruit(), kGeneral, kFavourToFight);
        EXPECT_EQ(refusal<ZMWYMJBattleResponse>(context, challenge(lord)), "PHYSICAL_NOT_ENOUGH");
        lord.mutable_role()->set_physical(kFightStamina);

        // A challenge is for a general without a master, a persuasion for one with a master.
        setFavour(*lord.mutable_recruit(), kOtherGeneral, kFavourToFight);
        EXPECT_EQ(refusal<ZMWYMJFanJianResponse>(context, persuasion(lord)), "GENERAL_HAVE_NOT_MASTER");
        // The view gives lords that cannot be changed, so the first server lord is looked up again
        // by his role id to get one that can be given a general.
        Lord& master = *findRole(context.world(), serverLords(context.view()).front()->role().roleid());
        addUnit(context.cfg, master, kOtherGeneral);
        EXPECT_EQ(refusal<ZMWYMJBattleResponse>(context, challenge(lord, kOtherEntry)), "GENERAL_HAVE_MASTER");
        // Favour and stamina suffice and the general now has a master, so the spent day count is
        // the one reason left for the refusal.
        lord.mutable_recruit()->set_persuasioncount(kPersuasionsADay);
        EXPECT_EQ(refusal<ZMWYMJFanJianResponse>(context, persuasion(lord)), "GENERAL_SOLUTION_COUNT_FULL");

        // Each start request so far was refused, so no fight is in progress and even a report of
        // victory has nothing to settle.
        ZMWYMJBattleResultRequest report;
        report.set_result(true);
        report.set_cfggeneralid(kGeneral);
        EXPECT_EQ(refusal<ZMWYMJBattleResultResponse>(context, report), "REQUEST_PARAM_INVALID");
        // From here a fight for the first general is in progress. A report about the other general
        // and a request to go on with a different battle id must both be refused.
        const ZMWYMJBattleResponse start = ask<ZMWYMJBattleResponse>(context, challenge(lord));
        EXPECT_FALSE(start.ispvp());
        EXPECT_EQ(start.cfggeneralid(), kGeneral);
        report.set_cfggeneralid(kOtherGeneral);
        EXPECT_EQ(refusal<ZMWYMJBattleResultResponse>(context, report), "REQUEST_PARAM_INVALID");
        ZMWYMJBattleRequest later = challenge(lord);
        later.set_battleid(start.battledata().id() + 1);
        EXPECT_EQ(refusal<ZMWYMJBattleResponse>(context, later), "REQUEST_PARAM_INVALID");
    });
}

TEST_F(ServerUniqueGeneralsTest, BothFightsWantFavour120FirstAndThen24Stamina) {
    play([&](Context& context, Lord& lord) {
        // A persuasion needs a general with a master. Without this step those requests would be
        // refused for that reason, and the rows could not compare the two fights.
        Lord& master = *findRole(context.world(), serverLords(context.view()).front()->role().roleid());
        addUnit(context.cfg, master, kOtherGeneral);
        struct Case {
            int favour, stamina;
            std::string refusal;
        };
        // Favour and stamina are swapped in the second row, so that a gate reading one for the other lets it pass.
        for (const Case& row : {Case{119, 200, "GENERAL_CAN_NOT_CHALLENGE"}, Case{24, 120, "GENERAL_CAN_NOT_CHALLENGE"},
                                Case{119, 23, "GENERAL_CAN_NOT_CHALLENGE"}, Case{120, 23, "PHYSICAL_NOT_ENOUGH"},
                                Case{440, 0, "PHYSICAL_NOT_ENOUGH"}, Case{120, 24, ""}}) {
            // With 119 favour and 23 stamina both are short and favour is named; 120 and 23 names
            // stamina; 120 and 24 passes, so both limits include their own value.
            SCOPED_TRACE(testing::Message() << row.favour << " favour, " << row.stamina << " stamina");
            lord.mutable_role()->set_physical(row.stamina);
            setFavour(*lord.mutable_recruit(), kGeneral, row.favour);
            setFavour(*lord.mutable_recruit(), kOtherGeneral, row.favour);
            EXPECT_EQ(refusal<ZMWYMJBattleResponse>(context, challenge(lord)), row.refusal);
            // In the passing row this persuasion follows a challenge just begun and still finds
            // its 24 stamina, because starting a fight does not take any.
            EXPECT_EQ(refusal<ZMWYMJFanJianResponse>(context, persuasion(lord)), row.refusal);
        }
    });
}

TEST_F(ServerUniqueGeneralsTest, AChallengeGoesOnWithTheSurvivorsUntilTheGeneralHimselfIsBeaten) {
    play([&](Context& context, Lord& lord) {
        setFavour(*lord.mutable_recruit(), kGeneral, 200);
        const int stamina = lord.role().physical();
        ZMWYMJBattleRequest request = challenge(lord);
        request.set_generalid2(lord.role().generalsdata(1).id());
        const std::vector<int> armies = challengeArmies(context.cfg, kGeneral);
        // The loop counts on three rounds, one for each army, so a different number ends the test
        // here.
        ASSERT_EQ(armies.size(), 3u);
        for (std::size_t round = 0; round < armies.size(); ++round) {
            const ZMWYMJBattleResponse start = ask<ZMWYMJBattleResponse>(context, request);
            EXPECT_EQ(start.battledata().defender_size(), armyOf(context.cfg, armies[round]).size());
            // The second general fell in the first round and stays behind.
            EXPECT_EQ(start.battledata().attacker_size(), round == 0 ? 2 : 1);
            // The report lists the first attacker alone as a survivor. The second is missing from
            // it, so the next round must start without him.
            ZMWYMJBattleResultRequest report;
            report.set_result(true);
            report.set_cfggeneralid(kGeneral);
            *report.mutable_battledata()->add_attacker() = start.battledata().attacker(0);
            const ZMWYMJBattleResultResponse result = ask<ZMWYMJBattleResultResponse>(context, report);
            EXPECT_EQ(result.isended(), round + 1 == armies.size());
            // Stamina is taken once, when the last army is beaten. After rounds one and two it
            // still has its starting value.
            EXPECT_EQ(lord.role().physical(), result.isended() ? stamina - kFightStamina : stamina);
            // The id from the result goes into the next request, which makes it the next round of
            // this fight and not a new challenge.
            request.set_battleid(result.battleid());
            if (result.isended()) {
                EXPECT_EQ(result.award(), kGeneral);
                EXPECT_EQ(result.star(), 2);
            }
        }
        EXPECT_EQ(masterOf(context.view(), kGeneral), &lord);
    });
}

TEST_F(ServerUniqueGeneralsTest, AWonPersuasionTakesTheGeneralWithoutWhatHeWoreAndALostOneCostsFavour) {
    play([&](Context& context, Lord& lord) {
        Lord& master = *findRole(context.world(), serverLords(context.view()).back()->role().roleid());
        GeneralData& held = *addUnit(context.cfg, master, kOtherGeneral);
        // Level 70 is above the level 40 of the lord who will win him, so the later check can tell
        // a capped level from a copied one.
        held.set_level(70);
        held.set_star(5);
        setEquipment(held, 1, context.cfg.rightEquip.at(kOtherGeneral).parts.at(0).at(0));
        // As his master's guard he is also referred to by id outside the roster, and that
        // reference must be cleared when he changes hands.
        master.set_guardid(held.id());
        setFavour(*lord.mutable_recruit(), kOtherGeneral, 300);

        const ZMWYMJFanJianResponse start = ask<ZMWYMJFanJianResponse>(context, persuasion(lord));
        EXPECT_EQ(std::ranges::count(start.battledata().defender(), kOtherGeneral, &BattleMemberData::cfgid), 1);
        const BattleMemberData unboosted = memberOf(context.cfg, lord, lord.role().generalsdata(0));
        // The persuading general fights with 1.3 times his plain hp at favour 300. The comparison
        // is with the unrounded product.
        EXPECT_DOUBLE_EQ(start.battledata().attacker(0).attributedata().hp(), unboosted.attributedata().hp() * 1.3);

        ZMWYMJFanJianResultRequest report;
        report.set_result(false);
        report.set_cfggeneralid(kOtherGeneral);
        const ZMWYMJFanJianResultResponse lost = ask<ZMWYMJFanJianResultResponse>(context, report);
        EXPECT_EQ(lost.award(), 0);
        EXPECT_EQ(favourOf(lord.recruit(), kOtherGeneral), 300 - kFavourLostInDefeat);
        EXPECT_EQ(masterOf(context.view(), kOtherGeneral), &master);

        // The lost report closed the first attempt, so a new one has to be started before a
        // victory can be reported. The favour left after the defeat is still enough for it.
        ask<ZMWYMJFanJianResponse>(context, persuasion(lord));
        report.set_result(true);
        *report.mutable_battledata()->add_attacker() = start.battledata().attacker(0);
        EXPECT_EQ(ask<ZMWYMJFanJianResultResponse>(context, report).award(), kOtherGeneral);
        EXPECT_EQ(masterOf(context.view(), kOtherGeneral), &lord);
        EXPECT_EQ(master.guardid(), 0);
        const GeneralData& won = lord.role().generalsdata(lord.role().generalsdata_size() - 1);
        EXPECT_EQ(won.level(), 40);  // no higher than his new lord
        EXPECT_EQ(won.star(), 5);
        EXPECT_THAT(equipmentOf(won), testing::Each(0));
        // The lost attempt counts towards the day's persuasions as well as the won one.
        EXPECT_EQ(lord.recruit().persuasioncount(), 2);

        // Held, he fights the harder the more his new lord has won his favour.
        setFavour(*lord.mutable_recruit(), kOtherGeneral, 0);
        // Plain hp is measured at favour 0, then compared at 200, where it is 1.2 times as much
        // and rounded: 1001 would become 1201.
        const double plainHp = memberOf(context.cfg, lord, won).attributedata().hp();
        setFavour(*lord.mutable_recruit(), kOtherGeneral, 200);
        EXPECT_EQ(memberOf(context.cfg, lord, won).attributedata().hp(), std::round(plainHp * 1.2));
        // The description shown to the player must give the same hp as the fight uses.
        EXPECT_EQ(describeUnit(context.cfg, lord, won).attributedata().hp(), std::round(plainHp * 1.2));
    });
}

}  // namespace
}  // namespace localserver
