/*
 * Checks the bag's rules and handlers by opening gift packs, selling, raising stars, recruiting
 * and making, then comparing the refusal text and the lord's holdings with the tables. The
 * fixture's play registers the handlers, adds a lord and runs a test body inside a single edit of
 * the world. Requests go out through ask, and refusalOf turns a refusal into its text and an
 * accepted request into an empty string. Holdings carry over from step to step, so the star rows
 * have to run in order.
 */
#include <gmock/gmock.h>

#include "localserver/handlers/handlers.h"
#include "localserver/handlers/items_rules.h"
#include "localserver/local_server.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "proto/atlas.pb.h"
#include "proto/general.pb.h"
#include "proto/smithy.pb.h"
#include "tests/support/handler_test.h"

namespace localserver {
namespace {

TEST(ItemsRulesTest, PacksGiveAllTheyHoldOrOneEntryEachAndMakingCostsByKind) {
    const tables::Config& cfg = testkit::packTables();
    Dice dice(7);
    // A starter pack hands out its whole list, and the counts grow with the number opened: the
    // expected 30000, 30 and 15 are three times 10000, 10 and 5, in one award each rather than
    // three.
    const tables::PropRow& starter = cfg.prop.at(10019);
    EXPECT_THAT(openGiftPacks(starter, 3, dice),
                testing::ElementsAre(tables::Award{1, 30000}, tables::Award{10010, 30}, tables::Award{10023, 15}));

    const tables::PropRow& chest = cfg.prop.at(10020);
    // The dice decide which entries come up, so packs are counted instead of items. A gift of 30
    // from an entry of 10 stands for three packs, which holds whether gifts of the same entry
    // arrive merged or apart.
    int packs = 0;
    for (const tables::Award gift : openGiftPacks(chest, 50, dice)) {
        const auto entry = std::ranges::find(chest.award, gift.id, &tables::Award::id);
        // Has to stop the test at once, since the division below reads through entry and an id
        // outside the chest's list leaves it at end().
        ASSERT_NE(entry, chest.award.end());
        packs += gift.amount / entry->amount;
    }
    EXPECT_EQ(packs, 50);

    const tables::EquipRow& piece = cfg.equip.at(20112);
    // Piece 20112 is of level 2, so it costs 2 * 2 * 1000 = 4000, while a prop costs the plain
    // price in its row.
    EXPECT_EQ(makingCost(cfg, 20112), piece.equipLevel * piece.equipLevel * 1000);
    EXPECT_EQ(makingCost(cfg, 10004), cfg.prop.at(10004).price);
}

/// Calls the handlers of the bag and the collection book inside one change of the world.
struct ServerItemsTest : testkit::HandlerTest {
    // The whole body shares one change, so each request sees what the earlier ones did. A test
    // that needs a refused request undone must open changes of its own, as the making test does.
    void play(const std::function<void(Context&, Lord&)>& test) {
        server.game.edit("lord", [&](Context& context) {
            kItems.addHandlers(router);
            test(context, addLord(cfg, context.world(), "lord", "lord", 1018, context.now));
        });
    }
    // Serves any request with itemcfgid and count. Both types must be named by the caller, as
    // neither can be deduced from the arguments.
    template <class Request, class Response>
    std::string sellAs(Context& context, int id, int count) {
        Request request;
        request.set_itemcfgid(id);
        request.set_count(count);
        return refusalOf([&] { ask<Response>(context, request); });
    }
};

TEST_F(ServerItemsTest, APropAnEquipmentOrAKitSellsForItsRowsPriceTimesTheCountSoldAndNoMoreThanHeld) {
    play([&](Context& context, Lord& lord) {
        // The id alone picks the request: below 20000 a prop, below 30000 an equipment, and from
        // there on a kit. The price lookup further down splits the ids at the same bounds.
        const auto sell = [&](int id, int count) {
            if (id < 20000) return sellAs<protocol::SellPropRequest, protocol::SellPropResponse>(context, id, count);
            if (id < 30000) return sellAs<protocol::SellEquipRequest, protocol::SellEquipResponse>(context, id, count);
            return sellAs<protocol::SellGemRequest, protocol::SellGemResponse>(context, id, count);
        };
        // Case{10010, 7, 3} must pay three prices and leave 4, while Case{10011, 2, 5} asks for
        // more than is held and must leave silver and props untouched.
        struct Case {
            int id, held, sold;
        };
        // Counts and prices differ, so that a pay reckoned from the one held or from the price alone would be off.
        for (const Case& row : {Case{10010, 7, 3}, Case{20112, 2, 2}, Case{30001, 4, 3}, Case{10011, 2, 5}}) {
            SCOPED_TRACE(row.id);
            const int price = row.id < 20000   ? cfg.prop.at(row.id).price
                              : row.id < 30000 ? cfg.equip.at(row.id).price
                                               : cfg.kits.at(row.id).price;
            // With a price of zero the silver check would pass even if the sale paid nothing.
            ASSERT_GT(price, 0);
            grant(cfg, lord, {row.id, row.held});
            // Awards of kSilver land in the copper field. It is read after the grant, so the
            // difference is the sale's pay alone.
            const int silver = lord.role().copper();
            const bool sells = row.sold <= row.held;
            EXPECT_EQ(sell(row.id, row.sold), sells ? "" : "NUM_WRONG");
            EXPECT_EQ(lord.role().copper(), silver + (sells ? row.sold * price : 0));
            EXPECT_EQ(amountOf(lord, row.id), row.held - (sells ? row.sold : 0));
        }
    });
}

TEST_F(ServerItemsTest, EachStarTakesItsFragmentsAndItsPriceWhateverTheGeneralsLevel) {
    play([&](Context& context, Lord& lord) {
        // The four steps cost 405000 silver and 200 ingots together, so no refusal below can come
        // from a lack of money.
        grant(cfg, lord, {{tables::kSilver, 1'000'000}, {tables::kIngots, 1'000}});
        const auto starUp = [&](int unitId) {
            protocol::GeneralStarUpRequest request;
            request.set_generalid(unitId);
            return refusalOf([&] { ask<protocol::GeneralStarUpResponse>(context, request); });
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
            // Tops the fragments up to one short of the need: for the first star 20 - 1 - 0 = 19,
            // which is refused, and the single fragment granted next makes the 20 that pass.
            grant(cfg, lord, {souls, row.fragments - 1 - amountOf(lord, souls)});
            const int silver = lord.role().copper(), ingots = lord.role().gold();
            EXPECT_EQ(starUp(general.id()), "GENERAL_METERIAL_NOT_ENOUGH");
            grant(cfg, lord, {souls, 1});
            EXPECT_EQ(starUp(general.id()), "");
            EXPECT_EQ(general.star(), row.star + 1);
            EXPECT_EQ(general.level(), 30);
            EXPECT_EQ(amountOf(lord, souls), 0);
            // Both currencies are checked on every row, so a step paid in the wrong one fails
            // twice: the fourth must take 200 ingots and no silver.
            EXPECT_EQ(silver - lord.role().copper(), row.currency == tables::kSilver ? row.price : 0);
            EXPECT_EQ(ingots - lord.role().gold(), row.currency == tables::kIngots ? row.price : 0);
        }
        // The general now has five stars, and the 500 fragments rule out a shortage as the reason
        // for the refusal.
        grant(cfg, lord, {souls, 500});
        EXPECT_EQ(starUp(general.id()), "LEVEL_IS_FULL");

        // The only one of his kind on the server rises no further, whatever he holds.
        const tables::GeneralRow* unique =
            cfg.general.findIf([&](const tables::GeneralRow& row) { return cfg.isGeneralInUnique(row.id); });
        ASSERT_NE(unique, nullptr);
        protocol::GeneralData* famous = addUnit(cfg, lord, unique->id);
        ASSERT_NE(famous, nullptr);
        // Two stars are below the top, so the refusal cannot be the one for a full level.
        famous->set_star(2);
        grant(cfg, lord, {unique->upItem, 500});
        EXPECT_EQ(starUp(famous->id()), "REQUEST_PARAM_INVALID");
        EXPECT_EQ(famous->star(), 2);
    });
}

TEST_F(ServerItemsTest, AGeneralIsRecruitedForTenThirtyOrEightyFragmentsByHisStars) {
    play([&](Context& context, Lord& lord) {
        const auto recruit = [&](int cfgId) {
            protocol::GeneralConvertRequest request;
            request.set_cfggeneralid(cfgId);
            return refusalOf([&] { ask<protocol::GeneralConvertResponse>(context, request); });
        };
        const std::array kFragments = {10, 30, 80, 180, 500};
        int tried = 0;
        for (int star = 1; star <= 5; ++star) {
            SCOPED_TRACE(star);
            // Generals the lord already has are passed over, because recruiting one of them is
            // refused whatever the fragments.
            const tables::GeneralRow* general = cfg.general.findIf([&](const tables::GeneralRow& row) {
                return row.star == star && !cfg.isGeneralInUnique(row.id) &&
                       std::ranges::count(lord.role().generalsdata(), row.id, &protocol::GeneralData::cfgid) == 0;
            });
            // The generals of four and five stars are all the server's only ones of their kind, whom nobody recruits.
            if (!general) continue;
            ++tried;
            grant(cfg, lord, {general->upItem, kFragments[star - 1] - 1});
            EXPECT_EQ(recruit(general->id), "GENERAL_METERIAL_NOT_ENOUGH");
            // For one star the lord goes from 9 to 12 fragments, and recruiting takes 10. The 2
            // left over show that the price is taken and not the whole stack.
            grant(cfg, lord, {general->upItem, 3});
            EXPECT_EQ(recruit(general->id), "");
            EXPECT_EQ(amountOf(lord, general->upItem), 2);
            // Two fragments would not pay for another either, so this answer also shows that
            // owning him is looked at before the fragments are.
            EXPECT_EQ(recruit(general->id), "GENERAL_HAS_RECRUITED");
        }
        // Keeps the test from passing when the search finds nobody and every star is skipped.
        EXPECT_GE(tried, 3);
    });
}

TEST_F(ServerItemsTest, MakingTakesEachMaterialsCountAndSilverByTheLevelSquaredOrThePropsPrice) {
    // The empty body is enough here: play itself registers the handlers and adds the lord that the
    // later changes work on.
    play([](Context&, Lord&) {});
    // Each request in a change of its own, as the server runs them, so that a refused one leaves the lord as he was.
    const auto change = [&](const std::function<void(Context&, Lord&)>& work) {
        // refusalOf stands outside edit, so a refusal leaves the change by exception before it is
        // caught. Caught inside, it would let the edit end normally.
        return refusalOf([&] { server.game.edit("lord", [&](Context& context) { work(context, context.lord()); }); });
    };
    const auto make = [&](int id) {
        protocol::EquipMakeRequest request;
        request.set_itemcfgid(id);
        return change([&](Context& context, Lord&) { ask<protocol::EquipMakeResponse>(context, request); });
    };
    // Read again after each change below, so the checks rely on this reference showing the lord as
    // the last change left him.
    const Lord& lord = server.game.lord("lord");
    struct Case {
        int product;
        std::vector<tables::Award> materials;
        int silver;
    };
    // One, two and three materials, counts unlike their places, and levels 2 and 4 so that level and level squared
    // part.
    for (const Case& row : {Case{10004, {{10005, 10}}, 2000}, Case{20112, {{20111, 1}, {10001, 3}}, 2 * 2 * 1000},
                            Case{20114, {{13114, 1}, {20113, 1}, {10001, 20}}, 4 * 4 * 1000}}) {
        SCOPED_TRACE(row.product);
        const tables::Award last = row.materials.back();
        change([&](Context&, Lord& held) {
            held.mutable_role()->set_copper(row.silver);
            for (const tables::Award& material : row.materials) {
                grant(cfg, held, {material.id, material.amount - amountOf(held, material.id)});
            }
            // Only the last material is one short, 19 of 20 for product 20114, and the silver
            // suffices. A check that looked at the first material alone would let this through.
            spend(held, {last.id, 1});
        });
        EXPECT_EQ(make(row.product), "MATERIAL_NOT_ENOUGH");
        change([&](Context&, Lord& held) {
            grant(cfg, held, {last.id, 1});
            // Now the materials are complete and a single coin is missing, 3999 of 4000 for
            // product 20112, so silver is the only possible reason to refuse.
            held.mutable_role()->set_copper(row.silver - 1);
        });
        EXPECT_EQ(make(row.product), "COPPER_NOT_ENOUGH");
        for (const tables::Award& material : row.materials) EXPECT_EQ(amountOf(lord, material.id), material.amount);

        // Seven coins too many tell a price taken exactly from a purse that is simply emptied.
        change([&](Context&, Lord& held) { held.mutable_role()->set_copper(row.silver + 7); });
        const int made = amountOf(lord, row.product);
        EXPECT_EQ(make(row.product), "");
        EXPECT_EQ(lord.role().copper(), 7);
        EXPECT_EQ(amountOf(lord, row.product), made + 1);
        for (const tables::Award& material : row.materials) EXPECT_EQ(amountOf(lord, material.id), 0) << material.id;
    }
}

}  // namespace
}  // namespace localserver
