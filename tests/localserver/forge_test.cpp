#include <gmock/gmock.h>

#include "localserver/handlers/generals_parts.h"
#include "localserver/local_server.h"
#include "localserver/rules/forge.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "proto/smithy.pb.h"
#include "tests/support/handler_test.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

TEST(ForgeRulesTest, SkillSlotsCostBooksByTheirBaseLevelAndStopBelowTheGeneralsLevel) {
    struct Case {
        int slot, base, books, book, cap;
    };
    // A general of level 40.
    for (const Case& row : {Case{1, 1, 1, 10021, 40}, Case{1, 39, 39, 10021, 40}, Case{2, 3, 6, 10021, 40},
                            Case{3, 24, 48, 10022, 25}, Case{4, 9, 45, 10022, 10}}) {
        const SkillStep step = skillStepOf(row.slot, row.base, 40);
        EXPECT_EQ(step.books, row.books) << row.slot;
        EXPECT_EQ(step.book, row.book) << row.slot;
        EXPECT_EQ(step.cap, row.cap) << row.slot;
    }
}

TEST(ForgeRulesTest, MachinesOnGuardAreNotFreeToRecycle) {
    Lord lord;
    protocol::RoleData& role = *lord.mutable_role();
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
    EXPECT_THAT(makeableMachines(testkit::packTables(), 4), testing::ElementsAre(2002, 2008, 2015));
    EXPECT_EQ(kitComposeCost(3), 9 * 500);
}

/// Calls the smithy's handlers inside one change of the world.
struct ServerSmithyTest : testkit::HandlerTest {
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
        EXPECT_EQ(unseal(5), "");
        EXPECT_EQ(unseal(5), "LEVEL_NOT_REACH");
        EXPECT_EQ(role.unseallevel(4), 30);
        role.set_level(80);
        role.set_unseallevel(0, 74);
        EXPECT_EQ(unseal(1), "");
        EXPECT_EQ(unseal(1), "LEVEL_IS_FULL");
        EXPECT_EQ(role.unseallevel(0), 75);
    });
}

TEST_F(ServerSmithyTest, AKitCostsTwoOfTheKitBelowAndFiveHundredSilverTimesItsOwnLevelSquared) {
    constexpr int kBlessing = 10018;
    play([&](Context& context) {
        Lord& lord = context.lord();
        struct Case {
            int product, material, silver;
        };
        // Reckoned from the level of the kit made, not from that of the kits it is made of.
        for (const Case& row :
             {Case{30001, 30000, 2 * 2 * 500}, Case{30012, 30011, 3 * 3 * 500}, Case{30039, 30038, 5 * 5 * 500}}) {
            SCOPED_TRACE(row.product);
            grant(cfg, lord, {{tables::kSilver, 100'000}, {row.material, 3}, {kBlessing, 1}});
            const int silver = lord.role().copper();
            protocol::GemComposeRequest request;
            request.set_cfggemid(row.product);
            request.set_cfgblessid(kBlessing);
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
    constexpr int kBlessing = 10018;
    constexpr int kTries = 400;
    play([&](Context& context) {
        Lord& lord = context.lord();
        grant(cfg, lord, {{tables::kSilver, 10'000'000}, {tables::kIngots, 100'000}, {30000, 4 * kTries}});
        const int ingots = lord.role().gold();
        protocol::BuyItemRequest buy;
        buy.set_itemcfgid(kBlessing);
        buy.set_amount(10);
        buy.set_price(100);
        buy.set_pricetype(2);
        for (int i = 0; i < kTries / 10; ++i) ask<protocol::BuyItemResponse>(context, buy);
        EXPECT_EQ(amountOf(lord, kBlessing), kTries);
        EXPECT_EQ(lord.role().gold(), ingots - kTries / 10 * 100);

        const auto successes = [&](int blessing) {
            int count = 0;
            protocol::GemComposeRequest request;
            request.set_cfggemid(30001);
            request.set_cfgblessid(blessing);
            for (int i = 0; i < kTries; ++i) count += ask<protocol::GemComposeResponse>(context, request).issuccess();
            return count;
        };
        // Four standard deviations either way.
        EXPECT_NEAR(successes(0), kTries / 2, 40);
        EXPECT_NEAR(successes(kBlessing), kTries * 4 / 5, 32);
        EXPECT_EQ(amountOf(lord, kBlessing), 0);
    });
}

}  // namespace
}  // namespace localserver
