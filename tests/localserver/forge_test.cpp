/*
 * Covers the smithy, the skills and equipment of generals, and the armory with its machines. Each
 * fixture's play function opens one edit of the game, registers the handlers, adds a fresh lord
 * and hands over the context; requests then go through ask, and refusalOf turns a refusal into
 * text. The tests set levels and stocks directly on the lord, send a request and compare what he
 * holds before and after. As a test body runs inside a single edit, the state one request leaves
 * is there for the next. Only the first test calls a rule without a server.
 */
#include <gmock/gmock.h>

#include "localserver/handlers/generals_parts.h"
#include "localserver/local_server.h"
#include "localserver/rules/features.h"
#include "localserver/rules/forge.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/units.h"
#include "proto/general.pb.h"
#include "proto/material.pb.h"
#include "proto/smithy.pb.h"
#include "tests/support/handler_test.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

TEST(ForgeRulesTest, MachinesOnGuardAreNotFreeToRecycle) {
    Lord lord;
    protocol::RoleData& role = *lord.mutable_role();
    // 11 and 13 get posted, one as a personal and one as a public defender of the guild, and 14 is
    // of another kind. Asking for 2001 must therefore leave just 12, and asking for 2008 just 14.
    for (const int id : {11, 12, 13, 14}) {
        protocol::GeneralData& unit = *role.add_generalsdata();
        unit.set_id(id);
        unit.set_type(static_cast<int>(tables::UnitType::kMachine));
        unit.set_cfgid(id == 14 ? 2008 : 2001);
    }
    role.add_gangpersonaldefenders(11);
    role.add_gangpublicdefenders(13);
    EXPECT_THAT(freeMachines(lord, 2001), testing::ElementsAre(12));
    EXPECT_THAT(freeMachines(lord, 2008), testing::ElementsAre(14));
}

/// Calls the smithy's handlers inside one change of the world.
struct ServerSmithyTest : testkit::HandlerTest {
    // The lord has to be added under the name given to edit before the test runs, since the test
    // fetches him with context.lord().
    void play(const std::function<void(Context&)>& test) {
        server.game.edit("smith", [&](Context& context) {
            addSmithyHandlers(router);
            addLord(context.cfg, context.world(), "smith", "smith", 1018, context.now);
            test(context);
        });
    }
};

TEST_F(ServerSmithyTest, AnUnsealTakesTheSilverAndStonesOfTheNewLevelUpToTheLordsLevelAndSeventyFive) {
    constexpr int kStone = 10009;
    play([&](Context& context) {
        Lord& lord = context.lord();
        protocol::RoleData& role = *lord.mutable_role();
        role.set_level(30);
        grant(cfg, lord, {{tables::kSilver, 10'000'000}, {kStone, 100'000}});
        // Parts are numbered from 1 in requests but stored from 0, so part 3 is entry 2. The list
        // gets its full length first, because an entry has to exist before it can be set.
        role.mutable_unseallevel()->Resize(tables::kEquipParts, 0);
        role.set_unseallevel(2, 12);
        role.set_unseallevel(4, 29);
        const auto unseal = [&](int part) {
            protocol::UnsealRequest request;
            request.set_part(part);
            return refusalOf([&] { ask<protocol::UnsealResponse>(context, request); });
        };
        // The third piece rises from 12 to 13 and pays row 13, whatever the lord's level or the piece's number.
        const int silver = role.copper(), stones = amountOf(lord, kStone);
        EXPECT_EQ(unseal(3), "");
        EXPECT_EQ(role.unseallevel(2), 13);
        EXPECT_EQ(role.copper(), silver - cfg.equipStrengthen.at(13).money);
        EXPECT_EQ(amountOf(lord, kStone), stones - cfg.equipStrengthen.at(13).num);
        // Part 5 goes from 29 to the lord's own 30. The next step would pass him and is refused
        // without changing the level.
        EXPECT_EQ(unseal(5), "");
        EXPECT_EQ(unseal(5), "LEVEL_NOT_REACH");
        EXPECT_EQ(role.unseallevel(4), 30);
        // At level 80 the lord no longer limits the piece, so the refusal that follows the step
        // from 74 to 75 comes from the fixed cap and carries its own text.
        role.set_level(80);
        role.set_unseallevel(0, 74);
        EXPECT_EQ(unseal(1), "");
        EXPECT_EQ(unseal(1), "LEVEL_IS_FULL");
        EXPECT_EQ(role.unseallevel(0), 75);
    });
}

TEST_F(ServerSmithyTest, AKitCostsTwoOfTheKitBelowAndFiveHundredSilverTimesItsOwnLevelSquared) {
    constexpr int kBlessing = tables::kBlessingStone;
    play([&](Context& context) {
        Lord& lord = context.lord();
        // The second row costs 3 x 3 x 500 = 4500 silver; reckoned from its material, one level
        // lower, it would be 2 x 2 x 500 = 2000.
        struct Case {
            int product, material, silver;
        };
        // Reckoned from the level of the kit made, not from that of the kits it is made of.
        for (const Case& row :
             {Case{30001, 30000, 2 * 2 * 500}, Case{30012, 30011, 3 * 3 * 500}, Case{30039, 30038, 5 * 5 * 500}}) {
            SCOPED_TRACE(row.product);
            // Three kits and one blessing pay for one try, which takes two kits and the blessing.
            // The second request then finds a single kit left, whether or not the first one
            // succeeded.
            grant(cfg, lord, {{tables::kSilver, 100'000}, {row.material, 3}, {kBlessing, 1}});
            const int silver = lord.role().copper();
            protocol::GemComposeRequest request;
            request.set_cfggemid(row.product);
            request.set_cfgblessid(kBlessing);
            // The try may fail, so the product is counted beforehand and compared with the
            // answer's own issuccess. The cost is the same either way.
            const int made = amountOf(lord, row.product);
            const bool succeeded = ask<protocol::GemComposeResponse>(context, request).issuccess();
            EXPECT_EQ(lord.role().copper(), silver - row.silver);
            EXPECT_EQ(amountOf(lord, row.material), 1);
            EXPECT_EQ(amountOf(lord, kBlessing), 0);
            EXPECT_EQ(amountOf(lord, row.product), made + (succeeded ? 1 : 0));
            // One kit short: nothing is taken.
            EXPECT_EQ(refusalOf([&] { ask<protocol::GemComposeResponse>(context, request); }),
                      "ITEM_AMOUNT_NOT_ENOUGH");
            EXPECT_EQ(lord.role().copper(), silver - row.silver);
            spend(lord, {row.material, 1});
        }
    });
}

TEST_F(ServerSmithyTest, HalfTheCompositionsSucceedAndFourInFiveWithABlessingWhichSellsTenForAHundredIngots) {
    constexpr int kBlessing = tables::kBlessingStone;
    constexpr int kTries = 400;
    play([&](Context& context) {
        Lord& lord = context.lord();
        // Two rounds of 400 tries at two kits each use exactly these 1600, so a try that took more
        // would end in a refusal.
        grant(cfg, lord, {{tables::kSilver, 10'000'000}, {tables::kIngots, 100'000}, {30000, 4 * kTries}});
        const int ingots = lord.role().gold();
        protocol::BuyItemRequest buy;
        buy.set_itemcfgid(kBlessing);
        buy.set_amount(10);
        buy.set_price(100);
        buy.set_pricetype(2);
        // Forty purchases of ten stones bring 400 stones for 4000 ingots. The stated price is that
        // of the whole ten, not of one stone.
        for (int i = 0; i < kTries / 10; ++i) ask<protocol::BuyItemResponse>(context, buy);
        EXPECT_EQ(amountOf(lord, kBlessing), kTries);
        EXPECT_EQ(lord.role().gold(), ingots - kTries / 10 * 100);

        const auto successes = [&](int blessing) {
            int count = 0;
            protocol::GemComposeRequest request;
            request.set_cfggemid(30001);
            request.set_cfgblessid(blessing);
            // A success counts as 1 and a failure as 0. Failures use up their kits too, so the
            // stock runs down evenly whatever the luck.
            for (int i = 0; i < kTries; ++i) count += ask<protocol::GemComposeResponse>(context, request).issuccess();
            return count;
        };
        // Four standard deviations either way.
        EXPECT_NEAR(successes(0), kTries / 2, 40);
        // Here it is the root of 400 x 0.8 x 0.2, which is 8, so the tolerance is 32.
        EXPECT_NEAR(successes(kBlessing), kTries * 4 / 5, 32);
        // None left means that the round without a blessing took no stone and the other took one
        // for each try, failures included.
        EXPECT_EQ(amountOf(lord, kBlessing), 0);
    });
}

/// Calls the handlers of the generals screen and of the armory inside one change of the world.
struct ServerGeneralsTest : testkit::HandlerTest {
    // The lord is looked up only after addLord has made him, as the second argument of the call to
    // the test.
    void play(const std::function<void(Context&, Lord&)>& test) {
        server.game.edit("marshal", [&](Context& context) {
            kGenerals.addHandlers(router);
            addLord(context.cfg, context.world(), "marshal", "marshal", 1018, context.now);
            test(context, context.lord());
        });
    }
};

TEST_F(ServerGeneralsTest, ASkillRisesWhileItsBaseLevelIsBelowItsSlotsCapAndOpensEveryFifteenLevels) {
    play([&](Context& context, Lord& lord) {
        // Picks a general with no empty skill in the tables whom the lord does not have yet, so
        // that each of the four slots can be raised and addUnit brings in a newcomer.
        const auto fourSkills = std::ranges::find_if(cfg.general, [&](const tables::GeneralRow& row) {
            return std::ranges::none_of(row.skills, [](int skill) { return skill == 0; }) &&
                   std::ranges::count(lord.role().generalsdata(), row.id, &protocol::GeneralData::cfgid) == 0;
        });
        ASSERT_NE(fourSkills, cfg.general.end());
        protocol::GeneralData& general = *addUnit(cfg, lord, fourSkills->id);
        general.mutable_skilldata()->Clear();
        // Slots are 1 to 4 in requests and 0 to 3 in the list. With four entries in place the rows
        // below can set a base level even in a slot that is still closed at the general's level.
        for (int slot = 0; slot < 4; ++slot) general.add_skilldata()->set_skilllevel(1);
        const auto raise = [&](int slot) {
            protocol::SkillUpRequest request;
            request.set_generalid(general.id());
            request.set_skillnum(slot);
            return refusalOf([&] { ask<protocol::SkillUpResponse>(context, request); });
        };
        // A rise takes the base level times a factor of the slot: 1 for the first, 2 for the
        // second and third, 5 for the fourth. Slot 4 at 24 thus takes 24 x 5 = 120 books. The
        // first two slots use book 10021, the last two 10022. Slot 3 stops at 25 for a general of
        // level 40, and slot 4 does so at level 55. Slot 3 opens at level 30 and slot 4 at 45, so
        // 29 and 44 are refused.
        struct Case {
            int generalLevel, slot, base;
            const char* refusal;
            int book, books;  // what a rise takes
        };
        // The caps: his level for the first two slots, fifteen and thirty below it for the others.
        for (const Case& row :
             {Case{40, 1, 39, "", 10021, 39}, Case{40, 1, 40, "LEVEL_IS_FULL", 0, 0}, Case{40, 2, 39, "", 10021, 78},
              Case{40, 3, 24, "", 10022, 48}, Case{40, 3, 25, "LEVEL_IS_FULL", 0, 0}, Case{55, 4, 24, "", 10022, 120},
              Case{55, 4, 25, "LEVEL_IS_FULL", 0, 0}, Case{29, 3, 1, "LEVEL_NOT_REACH", 0, 0},
              Case{30, 3, 1, "", 10022, 2}, Case{44, 4, 1, "LEVEL_NOT_REACH", 0, 0}, Case{45, 4, 1, "", 10022, 5}}) {
            SCOPED_TRACE(row.generalLevel * 1000 + row.slot * 100 + row.base);
            general.set_level(row.generalLevel);
            general.mutable_skilldata(row.slot - 1)->set_skilllevel(row.base);
            // Both books are emptied and then set to exactly 1000 for each row, whatever the
            // previous one took. The counts below thus show the cost and also that the other kind
            // of book stayed untouched.
            spend(lord, {10021, amountOf(lord, 10021)});
            spend(lord, {10022, amountOf(lord, 10022)});
            grant(cfg, lord, {{10021, 1000}, {10022, 1000}});
            EXPECT_EQ(raise(row.slot), row.refusal);
            // An empty refusal in the row stands for a rise that went through.
            const bool rose = std::string(row.refusal).empty();
            EXPECT_EQ(general.skilldata(row.slot - 1).skilllevel(), row.base + (rose ? 1 : 0));
            EXPECT_EQ(amountOf(lord, 10021), 1000 - (row.book == 10021 ? row.books : 0));
            EXPECT_EQ(amountOf(lord, 10022), 1000 - (row.book == 10022 ? row.books : 0));
        }
        // A slot still closed is refused for that, even without a book.
        general.set_level(44);
        general.mutable_skilldata(3)->set_skilllevel(1);
        spend(lord, {10022, amountOf(lord, 10022)});
        EXPECT_EQ(raise(4), "LEVEL_NOT_REACH");
        // One level later the slot is open, so the same request gets as far as the missing books.
        general.set_level(45);
        EXPECT_EQ(raise(4), "ITEM_AMOUNT_NOT_ENOUGH");
    });
}

TEST_F(ServerGeneralsTest, APieceIsWornByTheTypesOfItsJobAndAWrongJobIsRefusedBeforeALowLevel) {
    // Job 0 anyone; 1 to 3 that type; 4 strength and agility; 5 strength and intelligence; 6 agility and
    // intelligence. A general of each type: strength, agility, intelligence.
    const std::array<std::array<bool, 3>, 7> fits = {{{true, true, true},
                                                      {true, false, false},
                                                      {false, true, false},
                                                      {false, false, true},
                                                      {true, true, false},
                                                      {true, false, true},
                                                      {false, true, true}}};
    play([&](Context& context, Lord& lord) {
        // A general of each type, whom each piece is tried on.
        std::array<int, 3> ofType{};
        lord.mutable_role()->clear_generalsdata();
        // The type comes from the tables and is counted from 1, the array from 0; the order of the
        // ids here carries no meaning.
        for (const int cfgId : {1001, 1006, 1005}) {
            const int type = cfg.general.at(cfgId).type;
            ofType.at(type - 1) = addUnit(cfg, lord, cfgId)->id();
        }
        for (int job = 0; job < 7; ++job) {
            // A piece of use level 1 keeps the level check out of the way, so that the job decides
            // the outcome.
            const auto piece = std::ranges::find_if(
                cfg.equip, [&](const tables::EquipRow& row) { return row.job == job && row.useLevel == 1; });
            for (int type = 1; type <= 3; ++type) {
                SCOPED_TRACE(job * 10 + type);
                if (piece == cfg.equip.end()) {
                    // No piece of the tables has this job; the rule is the same for the one that will.
                    tables::EquipRow made = cfg.equip.at(20411);
                    // The row is a copy, so giving it another job leaves the tables as they are.
                    made.job = job;
                    EXPECT_EQ(made.fitsType(type), fits[job][type - 1]);
                    continue;
                }
                // One piece is granted before each try, so that lacking it cannot be the reason
                // for a refusal.
                grant(cfg, lord, {piece->id, 1});
                protocol::ItemEquipRequest request;
                request.set_generalid(ofType[type - 1]);
                request.set_cfgitemid(piece->id);
                EXPECT_EQ(refusalOf([&] { ask<protocol::ItemEquipResponse>(context, request); }),
                          fits[job][type - 1] ? "" : "JOB_NOT_CONFORM");
            }
        }
        // Beyond both his job and his level: the job is what he hears of.
        const auto high = std::ranges::find_if(
            cfg.equip, [](const tables::EquipRow& row) { return row.job == 2 && row.useLevel > 1; });
        ASSERT_NE(high, cfg.equip.end());
        grant(cfg, lord, {high->id, 1});
        protocol::ItemEquipRequest request;
        request.set_generalid(ofType[0]);
        request.set_cfgitemid(high->id);
        EXPECT_EQ(refusalOf([&] { ask<protocol::ItemEquipResponse>(context, request); }), "JOB_NOT_CONFORM");
        // The agility general fits job 2, so his try passes the job check and fails on the level
        // alone. The strength general above failed on both, which is what shows the order of the
        // checks.
        request.set_generalid(ofType[1]);
        EXPECT_EQ(refusalOf([&] { ask<protocol::ItemEquipResponse>(context, request); }), "LEVEL_NOT_REACH");
    });
}

TEST_F(ServerGeneralsTest, TheArmoryRisesForTheMeritOfItsLevelAndAMachineComesBackForHalfItsMerit) {
    constexpr int kBallista = 2001, kParts = 10006;
    play([&](Context& context, Lord& lord) {
        protocol::RoleData& role = *lord.mutable_role();
        grant(cfg, lord, {tables::kWarMerit, 100'000});
        // The row of the level he stands at, not of the one he rises to.
        for (const int level : {1, 4, 21}) {
            SCOPED_TRACE(level);
            // The level is set by hand to jump between rows. The last round starts at 21 and
            // leaves the armory at 22, the full level that the refusal after the loop depends on.
            role.set_materiallevel(level);
            const int merit = role.prestige();
            ask<protocol::ArmoryUpResponse>(context, protocol::ArmoryUpRequest());
            EXPECT_EQ(role.materiallevel(), level + 1);
            EXPECT_EQ(merit - role.prestige(), cfg.armory.at(level).achievement);
        }
        const int merit = role.prestige();
        EXPECT_EQ(refusalOf([&] { ask<protocol::ArmoryUpResponse>(context, protocol::ArmoryUpRequest()); }),
                  "ARMORY_LEVEL_FULL");
        EXPECT_EQ(role.prestige(), merit);
        EXPECT_EQ(role.materiallevel(), 22);

        // At level 4 the ballista's line offers its second level, which takes four parts and 400 merit.
        role.set_materiallevel(4);
        grant(cfg, lord, {kParts, 10});
        const auto make = [&](int id) {
            protocol::MakeMaterialRequest request;
            request.set_cfgmaterialid(id);
            return refusalOf([&] { ask<protocol::MakeMaterialResponse>(context, request); });
        };
        // Of 2001, 2002 and 2003 only the middle one can be made at this armory level. The one
        // below gets the same refusal as the one above.
        EXPECT_EQ(make(kBallista), "LEVEL_NOT_REACH");
        EXPECT_EQ(make(kBallista + 2), "LEVEL_NOT_REACH");
        // Two machines take 8 of the 10 parts and 800 merit. The 2 parts left are short of the 4
        // that a third one needs, and that refusal must not cost any merit.
        for (int made = 0; made < 2; ++made) EXPECT_EQ(make(kBallista + 1), "");
        EXPECT_EQ(amountOf(lord, kParts), 10 - 2 * 4);
        EXPECT_EQ(role.prestige(), merit - 2 * 400);
        EXPECT_EQ(make(kBallista + 1), "ITEM_AMOUNT_NOT_ENOUGH");
        EXPECT_EQ(role.prestige(), merit - 2 * 400);

        // Three of them, one standing as a guild defender: two may go, for 200 merit each.
        grant(cfg, lord, {kBallista + 1, 1});
        std::vector<int> machines;
        for (const protocol::GeneralData& unit : role.generalsdata()) {
            if (unit.cfgid() == kBallista + 1) machines.push_back(unit.id());
        }
        ASSERT_EQ(machines.size(), 3u);
        role.add_gangpublicdefenders(machines[0]);
        protocol::RecycleMaterialRequest recycle;
        recycle.set_cfgmaterialid(kBallista + 1);
        // One of the three is on guard, so three is one more than may go. The request is refused
        // as a whole: the two free machines are still there for the next one.
        recycle.set_count(3);
        EXPECT_EQ(refusalOf([&] { ask<protocol::RecycleMaterialResponse>(context, recycle); }), "NUM_WRONG");
        recycle.set_count(2);
        const int before = role.prestige();
        ask<protocol::RecycleMaterialResponse>(context, recycle);
        // Making one took 400 merit, so 200 comes back for each of the two.
        EXPECT_EQ(role.prestige(), before + 2 * 200);
        EXPECT_EQ(std::ranges::count(role.generalsdata(), kBallista + 1, &protocol::GeneralData::cfgid), 1);
        // The machine left over has to be the defender, not just one of the same kind.
        EXPECT_EQ(std::ranges::count(role.generalsdata(), machines[0], &protocol::GeneralData::id), 1);
    });
}

}  // namespace
}  // namespace localserver
