#include <gmock/gmock.h>

#include "localserver/handlers/handlers.h"
#include "localserver/handlers/items_rules.h"
#include "localserver/local_server.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "proto/atlas.pb.h"
#include "proto/general.pb.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

TEST(ItemsRulesTest, PacksGiveAllTheyHoldOrOneEntryEachAndMakingCostsByKind) {
    const tables::Config& cfg = testkit::packTables();
    Dice dice(7);
    const tables::PropRow& starter = cfg.prop.at(10019);
    EXPECT_THAT(openGiftPacks(starter, 3, dice),
                testing::ElementsAre(tables::Award{1, 30000}, tables::Award{10010, 30}, tables::Award{10023, 15}));

    const tables::PropRow& chest = cfg.prop.at(10020);
    int packs = 0;
    for (const tables::Award gift : openGiftPacks(chest, 50, dice)) {
        const auto entry = std::ranges::find(chest.award, gift.id, &tables::Award::id);
        ASSERT_NE(entry, chest.award.end());
        packs += gift.amount / entry->amount;
    }
    EXPECT_EQ(packs, 50);

    const tables::EquipRow& piece = cfg.equip.at(20112);
    EXPECT_EQ(makingCost(cfg, 20112), piece.equipLevel * piece.equipLevel * 1000);
    EXPECT_EQ(makingCost(cfg, 10004), cfg.prop.at(10004).price);
}

TEST(ServerSellTest, APropAnEquipmentOrAKitSellsForItsRowsPriceTimesTheCountSoldAndNoMoreThanHeld) {
    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    LocalServer server{cfg, testkit::serverOptions(folder.path())};
    Router router;
    server.game.edit("seller", [&](Context& context) {
        kItems.addHandlers(router);
        Lord& lord = addLord(cfg, context.world(), "seller", "seller", 1018, context.now);
        const auto sell = [&](int id, int count) {
            const auto ask = [&]<class Request, class Response>(Request request, Response response) {
                request.set_itemcfgid(id);
                request.set_count(count);
                try {
                    router.find(typeOf(request))->handle(context, request, response);
                    return std::string();
                } catch (const Refusal& refusal) {
                    return std::string(refusal.what());
                }
            };
            if (id < 20000) return ask(protocol::SellPropRequest(), protocol::SellPropResponse());
            if (id < 30000) return ask(protocol::SellEquipRequest(), protocol::SellEquipResponse());
            return ask(protocol::SellGemRequest(), protocol::SellGemResponse());
        };
        struct Case {
            int id, held, sold;
        };
        // Counts and prices differ, so that a pay reckoned from the one held or from the price alone would be off.
        for (const Case& row : {Case{10010, 7, 3}, Case{20112, 2, 2}, Case{30001, 4, 3}, Case{10011, 2, 5}}) {
            SCOPED_TRACE(row.id);
            const int price = row.id < 20000   ? cfg.prop.at(row.id).price
                              : row.id < 30000 ? cfg.equip.at(row.id).price
                                               : cfg.kits.at(row.id).price;
            ASSERT_GT(price, 0);
            grant(cfg, lord, {row.id, row.held});
            const int silver = lord.role().copper();
            const bool sells = row.sold <= row.held;
            EXPECT_EQ(sell(row.id, row.sold), sells ? "" : "NUM_WRONG");
            EXPECT_EQ(lord.role().copper(), silver + (sells ? row.sold * price : 0));
            EXPECT_EQ(amountOf(lord, row.id), row.held - (sells ? row.sold : 0));
        }
    });
}

TEST(ServerStarUpTest, EachStarTakesItsFragmentsAndItsPriceWhateverTheGeneralsLevel) {
    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    LocalServer server{cfg, testkit::serverOptions(folder.path())};
    Router router;
    server.game.edit("lord", [&](Context& context) {
        kItems.addHandlers(router);
        Lord& lord = addLord(cfg, context.world(), "lord", "lord", 1018, context.now);
        grant(cfg, lord, {{tables::kSilver, 1'000'000}, {tables::kIngots, 1'000}});
        const auto starUp = [&](int unitId) {
            protocol::GeneralStarUpRequest request;
            request.set_generalid(unitId);
            protocol::GeneralStarUpResponse response;
            try {
                router.find(typeOf(request))->handle(context, request, response);
                return std::string();
            } catch (const Refusal& refusal) {
                return std::string(refusal.what());
            }
        };
        protocol::GeneralData& general = *lord.mutable_role()->mutable_generalsdata(0);
        general.set_level(30);
        general.set_star(1);
        const int souls = cfg.general.at(general.cfgid()).upItem;
        struct Case {
            int star, fragments, currency, price;
        };
        for (const Case& row : {Case{1, 20, tables::kSilver, 35000}, Case{2, 50, tables::kSilver, 120000},
                                Case{3, 100, tables::kSilver, 250000}, Case{4, 320, tables::kIngots, 200}}) {
            SCOPED_TRACE(row.star);
            ASSERT_EQ(general.star(), row.star);
            grant(cfg, lord, {souls, row.fragments - 1 - amountOf(lord, souls)});
            const int silver = lord.role().copper(), ingots = lord.role().gold();
            EXPECT_EQ(starUp(general.id()), "GENERAL_METERIAL_NOT_ENOUGH");
            grant(cfg, lord, {souls, 1});
            EXPECT_EQ(starUp(general.id()), "");
            EXPECT_EQ(general.star(), row.star + 1);
            EXPECT_EQ(general.level(), 30);
            EXPECT_EQ(amountOf(lord, souls), 0);
            EXPECT_EQ(silver - lord.role().copper(), row.currency == tables::kSilver ? row.price : 0);
            EXPECT_EQ(ingots - lord.role().gold(), row.currency == tables::kIngots ? row.price : 0);
        }
        grant(cfg, lord, {souls, 500});
        EXPECT_EQ(starUp(general.id()), "LEVEL_IS_FULL");

        // The only one of his kind on the server rises no further, whatever he holds.
        const tables::GeneralRow* unique =
            cfg.general.findIf([&](const tables::GeneralRow& row) { return cfg.isGeneralInUnique(row.id); });
        ASSERT_NE(unique, nullptr);
        protocol::GeneralData* famous = addUnit(cfg, lord, unique->id);
        ASSERT_NE(famous, nullptr);
        famous->set_star(2);
        grant(cfg, lord, {unique->upItem, 500});
        EXPECT_EQ(starUp(famous->id()), "REQUEST_PARAM_INVALID");
        EXPECT_EQ(famous->star(), 2);
    });
}

TEST(ServerStarUpTest, AGeneralIsRecruitedForTenThirtyOrEightyFragmentsByHisStars) {
    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    LocalServer server{cfg, testkit::serverOptions(folder.path())};
    Router router;
    server.game.edit("lord", [&](Context& context) {
        kItems.addHandlers(router);
        Lord& lord = addLord(cfg, context.world(), "lord", "lord", 1018, context.now);
        const auto recruit = [&](int cfgId) {
            protocol::GeneralConvertRequest request;
            request.set_cfggeneralid(cfgId);
            protocol::GeneralConvertResponse response;
            try {
                router.find(typeOf(request))->handle(context, request, response);
                return std::string();
            } catch (const Refusal& refusal) {
                return std::string(refusal.what());
            }
        };
        const std::array kFragments = {10, 30, 80, 180, 500};
        int tried = 0;
        for (int star = 1; star <= 5; ++star) {
            SCOPED_TRACE(star);
            const tables::GeneralRow* general = cfg.general.findIf([&](const tables::GeneralRow& row) {
                return row.star == star && !cfg.isGeneralInUnique(row.id) &&
                       std::ranges::count(lord.role().generalsdata(), row.id, &protocol::GeneralData::cfgid) == 0;
            });
            // The generals of four and five stars are all the server's only ones of their kind, whom nobody recruits.
            if (!general) continue;
            ++tried;
            grant(cfg, lord, {general->upItem, kFragments[star - 1] - 1});
            EXPECT_EQ(recruit(general->id), "GENERAL_METERIAL_NOT_ENOUGH");
            grant(cfg, lord, {general->upItem, 3});
            EXPECT_EQ(recruit(general->id), "");
            EXPECT_EQ(amountOf(lord, general->upItem), 2);
            EXPECT_EQ(recruit(general->id), "GENERAL_HAS_RECRUITED");
        }
        EXPECT_GE(tried, 3);
    });
}

}  // namespace
}  // namespace localserver
