/*
 * Drives the smithy's panels by taps against a local server: unsealing parts, filling kit bags,
 * composing kits with or without a blessing, and crafting equipment. The fixture logs in a lord of
 * level 30 with silver and a few stones, and a test then edits the server's record to suit its
 * case. An edit is pushed to the client before the test goes on, and after a reply the digests of
 * the lord on both sides are compared. One test works on the client's model alone, to see how kits
 * without a table row are treated.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/logic/smithy/equip_compose_panel.h"
#include "client/logic/smithy/gem_compose_panel.h"
#include "client/logic/smithy/kits_meter_panel.h"
#include "client/logic/smithy/smithy_panel.h"
#include "client/logic/smithy/unseal_panel.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/color.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "localserver/rules/holdings.h"
#include "proto/smithy.pb.h"
#include "tests/support/game_driver.h"
#include "tests/support/lord_digest.h"

namespace morvex {
namespace {

using localserver::Context;

// The item that unsealing uses up beside silver. The fixture grants three.
constexpr int kStone = 10009;

// Each test gets a new fixture and so begins with the same lord, whatever the test before it
// spent.
struct SmithyTest : testing::Test, testkit::GameDriver {
    SmithyTest() {
        logInAs("smith");
        edit([](Context& context) {
            protocol::CampData& record = *context.role().add_campdata();
            record.set_id(100109);
            record.set_mapid(1001);
            record.set_star(3);
            // The level matters to the tests, because a part cannot be unsealed beyond it.
            context.role().set_level(30);
            localserver::grant(context.cfg, context.lord(), {{tables::kSilver, 50000}, {kStone, 3}});
        });
        wait(1);
        tapAt(testkit::kEmptyCorner);  // the promotion's notice
        wait(0.5);
    }
    // The push and the wait belong to the change: without them the next tap or check could still
    // meet the client's former lord.
    void edit(const std::function<void(Context&)>& change) {
        server().edit("smith", change);
        server().pushNow();
        wait(1);
    }
    // Compares digests of the whole lord, so it also catches a difference in something the test
    // does not name.
    void expectSameLord() { EXPECT_EQ(testkit::digestOf(*game().role), testkit::serverDigestOf(*this, "smith")); }
    void openSmithy() {
        screens::shown().map->rotationPage(1);
        tap("Panel_building_6");
    }
    std::string textOf(const std::string& label) const { return find<engine::Label>(label).text(); }
    bool unsealable() const { return find<engine::Button>("Button_unseal").isTouchEnabled(); }
};

TEST_F(SmithyTest, SharesShowWithoutNoise) {
    const std::pair<int, std::string> cases[] = {{0, "附加全部鞋子0%的属性"},
                                                 {7, "附加全部鞋子7%的属性"},
                                                 {29, "附加全部鞋子29%的属性"},
                                                 {75, "附加全部鞋子75%的属性"}};
    for (const auto& [level, text] : cases) EXPECT_EQ(UnsealPanel::describe(4, level), text);
}

TEST_F(SmithyTest, UnsealsAPartForSilverAndStonesUpToTheLordsLevel) {
    openSmithy();
    screenshot("smithy_unseal");
    // The selection frame keeps off the parts above and below the chosen one.
    const engine::Node& parts = find("Panel_parts");
    // The distance between the centres of two neighbouring parts, with y growing upwards and the
    // first part on top.
    const double pitch =
        parts.children().at(0)->worldBounds().center().y - parts.children().at(1)->worldBounds().center().y;
    int frames = 0;
    for (const engine::Node* part : parts.children()) {
        for (const engine::Node* mark : part->children()) {
            // The selection frame is told from a part's other children by its z-order of 5.
            if (mark->zOrder() != 5) continue;
            ++frames;
            // A frame centred on its part reaches at most 0.625 of the pitch up or down, short of
            // the neighbour's centre.
            EXPECT_LT(mark->worldBounds().size.height, 1.25 * pitch);
        }
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(game().viewName, "SmithyPanel");
    EXPECT_EQ(textOf("Label_now_name"), "刀锋之灵 +0");
    EXPECT_EQ(textOf("Label_now_desc"), "附加全部武器0%的属性");
    EXPECT_EQ(textOf("Label_next_name"), "刀锋之灵 +1");
    EXPECT_EQ(textOf("Label_money"), "520");
    EXPECT_EQ(textOf("Label_stone"), "1");

    tap("Button_unseal");
    // The button is locked while the request is on its way, so a second tap cannot send another,
    // and the reply unlocks it.
    EXPECT_FALSE(unsealable());
    waitForReply();
    EXPECT_TRUE(unsealable());
    EXPECT_EQ(game().role->unsealLevelOf(1), 1);
    EXPECT_EQ(textOf("Label_now_desc"), "附加全部武器1%的属性");
    expectSameLord();

    // The stones run out on the server's side; too little silver is told at once.
    tap("Button_unseal");
    waitForReply();
    tap("Button_unseal");
    waitForText("物品数量不足");
    // A refusal must unlock the button just as a success does, or the part could not be tried
    // again.
    EXPECT_TRUE(unsealable());
    expectSameLord();
    wait(1.1);
    // 100 silver is below even the 520 of the first level, so the price is out of reach whatever
    // level the part has.
    edit([](Context& context) { context.role().set_copper(100); });
    const size_t sent = server().requestsOf<protocol::UnsealRequest>().size();
    tap("Button_unseal");
    EXPECT_TRUE(shows("金币不足"));
    // An unchanged number of requests shows that the client refused by itself and sent nothing.
    EXPECT_EQ(server().requestsOf<protocol::UnsealRequest>().size(), sent);
}

TEST_F(SmithyTest, APartStopsAtTheLordsLevelAndAtTheTop) {
    // The record's index starts at 0 while the panel's parts start at 1. Index 1 is therefore part
    // 2, already at the lord's level of 30, and index 2 is part 3, one level below it.
    edit([](Context& context) {
        context.role().set_unseallevel(1, 30);
        context.role().set_unseallevel(2, 29);
    });
    openSmithy();
    find<UnsealPanel>().update(2);
    EXPECT_FALSE(unsealable());
    find<UnsealPanel>().update(3);
    EXPECT_TRUE(unsealable());

    // Index 3 is part 4, one step from level 75. The lord is raised to 75 as well, so that his own
    // level does not stop the last step.
    edit([](Context& context) {
        context.role().set_level(75);
        context.role().set_unseallevel(3, 74);
        localserver::grant(context.cfg, context.lord(), {{tables::kSilver, 200000}, {kStone, 30}});
    });
    // The higher level brings up a notice again, which would cover the panel if it were not tapped
    // away.
    wait(1);
    tapAt(testkit::kEmptyCorner);
    wait(0.5);
    find<UnsealPanel>().update(4);
    EXPECT_EQ(textOf("Label_next_name"), "靴之灵 +75");
    tap("Button_unseal");
    waitForReply();
    EXPECT_TRUE(shows("已满级"));
    // At the top there is no next level, so its panel is gone and both costs read 0.
    EXPECT_EQ(tryFind("Panel_next"), nullptr);
    EXPECT_EQ(textOf("Label_money"), "0");
    EXPECT_EQ(textOf("Label_stone"), "0");
    screenshot("smithy_unseal_top");
    expectSameLord();
}

constexpr int kTiger = 30000;  // the first kit of each kind that fits the strength bag
// One kit for each of the six kinds that the bag takes, so wearing them all fills it.
constexpr std::array kStrengthBagKits = {kTiger, 30015, 30020, 30030, 30035, 30040};

TEST_F(SmithyTest, AFullKitBagLightsTheTiersOfItsLowestLevel) {
    edit([](Context& context) {
        for (const int kit : kStrengthBagKits) localserver::grant(context.cfg, context.lord(), {kit, 1});
        localserver::grant(context.cfg, context.lord(), {30001, 1});  // another tiger, of level 2
    });
    openSmithy();
    tap("Button_kits_unselected");
    EXPECT_EQ(game().viewName, "KitsMeterPanel");
    EXPECT_EQ(tryFind("Button_previous"), nullptr);
    EXPECT_EQ(find<engine::Label>("Label_bonus_1_1").style().color, color::gray);
    EXPECT_EQ(find<engine::Label>("Label_bonus_1_1").text(), "最大生命+60");
    // Waits for the reply to each kit before the next, and compares the lords after every step.
    for (const int kit : kStrengthBagKits) {
        tap(fmt::format("Kit_{}", kit));
        tapText("装备");
        waitForReply();
        expectSameLord();
    }
    screenshot("smithy_kit_bag");
    // All six kits are of level 1, so the first tier lights up and the second stays grey.
    EXPECT_EQ(KitsMeterPanel::setLevelOf(1), 1);
    EXPECT_EQ(find<engine::Label>("Label_bonus_1_1").style().color, color::white);
    EXPECT_EQ(find<engine::Label>("Label_bonus_1_2").style().color, color::gray);
    // A stronger tiger takes the slot and gives the old one back; taking one off leaves five, and all grey.
    tap("Kit_30001");
    tapText("装备");
    waitForReply();
    EXPECT_EQ(bag::getItemCount(kTiger), 1);
    // The name gives the bag first and then the place in it.
    tap("Worn_1_2");
    tapText("卸下");
    waitForReply();
    // A bag with an empty place has set level 0, however strong the five that are left.
    EXPECT_EQ(KitsMeterPanel::setLevelOf(1), 0);
    EXPECT_EQ(find<engine::Label>("Label_bonus_1_1").style().color, color::gray);
    expectSameLord();

    tap("Button_next");
    wait(1);
    EXPECT_NE(tryFind("Button_previous"), nullptr);
    EXPECT_EQ(find<KitsMeterPanel>().index(), 2);
    // Bonuses 1000 and 1001 read as levels added to the first and second skill, not as an
    // attribute such as the life above.
    EXPECT_EQ(KitsMeterPanel::bonusText(1000, 2), "技能一等级+2");
    EXPECT_EQ(KitsMeterPanel::bonusText(1001, 1), "技能二等级+1");
}

TEST_F(SmithyTest, TheKitListHasARowOfThreeForEachThreeKitsAndNeverFewerThanFive) {
    // The kits of the first bag's kinds, each kind at its five levels.
    std::vector<int> fitting;
    const std::array<int, 6> kinds = cfg().getKitsConditionList(1).value();
    for (const int kind : kinds) {
        for (const tables::KitRow& kit : cfg().kits) {
            if (kit.type == kind) fitting.push_back(kit.id);
        }
    }
    // The largest case reads fitting[15], so fewer than 16 kits would run past the end.
    ASSERT_GE(fitting.size(), 16u);
    struct Case {
        std::size_t kits, cells;
    };
    // 7 kits need 3 rows but get the least of 5, which makes 15 cells. 15 kits fill those exactly,
    // and a 16th opens a sixth row, making 18.
    for (const Case& row : {Case{7, 15}, Case{15, 15}, Case{16, 18}}) {
        SCOPED_TRACE(row.kits);
        edit([&](Context& context) {
            auto& items = *context.role().mutable_bagdata()->mutable_items();
            // Takes out the kits of the case before, so that row.kits is the whole number in the
            // bag.
            items.erase(std::remove_if(items.begin(), items.end(), [](const auto& item) { return item.type() == 3; }),
                        items.end());
            for (std::size_t i = 0; i < row.kits; ++i) localserver::grant(context.cfg, context.lord(), {fitting[i], 1});
        });
        openSmithy();
        tap("Button_kits_unselected");
        EXPECT_EQ(find<engine::ScrollView>("ScrollView_kits").inner().children().size(), row.cells);
        tap("Button_close");
        wait(0.5);
    }
}

TEST_F(SmithyTest, ComposesKitsWithAndWithoutBlessingAndBuysBlessingAtItsOwnPrice) {
    // Each attempt uses two, so four are enough for one without a blessing and one with it.
    edit([](Context& context) { localserver::grant(context.cfg, context.lord(), {kTiger, 4}); });
    openSmithy();
    tap("Button_gem_unselected");
    EXPECT_TRUE(shows("成功率  0%"));
    tap("Button_compose");
    EXPECT_TRUE(shows("请选择锦囊"));
    wait(1.1);
    tap("Header_1");
    wait(0.3);
    screenshot("smithy_kit_list");
    tap("Row_30001");
    // Half a chance, a price of 2000, and four kits held where two are needed.
    EXPECT_TRUE(shows("成功率  50%") && shows("2000") && shows("4/2"));

    tap("Button_compose");
    waitForReply();
    // The two kits are gone whether or not the roll succeeded, so the check does not depend on the
    // dice.
    EXPECT_EQ(bag::getItemCount(kTiger), 2);
    EXPECT_EQ(server().requestsOf<protocol::GemComposeRequest>().back().cfgblessid(), 0);
    expectSameLord();
    wait(2.5);
    // Long after its tip, the roll's outcome still stands beside the button.
    EXPECT_TRUE(shows(bag::getItemCount(30001) > 0 ? "合成成功" : "合成失败"));
    screenshot("smithy_kit_outcome");

    // No blessing stone: the add button offers ten for a hundred ingots, whatever price a request names.
    tap("Button_add");
    screenshot("smithy_blessing_offer");
    tapText("购买");
    waitForReply();
    EXPECT_EQ(bag::getItemCount(GemComposePanel::kBlessing), 10);
    EXPECT_EQ(game().role->gold, 0);
    EXPECT_NE(tryFind("Button_add"), nullptr);
    expectSameLord();
    edit([](Context& context) { context.role().set_gold(100); });
    protocol::BuyItemRequest cheap;
    cheap.set_amount(10);
    cheap.set_itemcfgid(GemComposePanel::kBlessing);
    // Sent past the panel with a price of 1. All 100 ingots must still go, since the server
    // charges its own price.
    cheap.set_price(1);
    game().send(cheap);
    waitForReply();
    EXPECT_EQ(server().lord("smith").role().gold(), 0);

    // With stones in the bag the same button now places one instead of offering to sell, and adds
    // 30% to the chance.
    tap("Button_add");
    EXPECT_TRUE(shows("+30%"));
    screenshot("smithy_kit_compose");
    tap("Button_compose");
    waitForReply();
    EXPECT_EQ(server().requestsOf<protocol::GemComposeRequest>().back().cfgblessid(), GemComposePanel::kBlessing);
    // Two purchases of ten, less the one used. The slot is emptied afterwards, so a blessing has
    // to be added again for the next attempt.
    EXPECT_EQ(bag::getItemCount(GemComposePanel::kBlessing), 19);
    EXPECT_EQ(bag::getItemCount(kTiger), 0);
    EXPECT_EQ(find<GemComposePanel>().cfgBlessID(), 0);
    expectSameLord();
}

TEST_F(SmithyTest, TheBlessingSlotFollowsTheBagWithNoKitChosen) {
    edit([](Context& context) { context.role().set_gold(100); });
    openSmithy();
    tap("Button_gem_unselected");
    // Reads the image anew at each call, because the button's look tells whether the bag holds a
    // blessing.
    const auto addLook = [&] { return find<engine::Button>("Button_add").image(); };
    EXPECT_EQ(addLook(), "UI/btn_join.png");
    tap("Button_add");
    tapText("购买");
    waitForReply();
    wait(0.2);
    EXPECT_EQ(bag::getItemCount(GemComposePanel::kBlessing), 10);
    EXPECT_EQ(addLook(), "UI/btn_join2.png");
    tap("Button_add");
    EXPECT_TRUE(shows("+30%"));
    EXPECT_TRUE(shows("10/1"));
    screenshot("smithy_blessing_bought");
    expectSameLord();

    // Whatever else changes the bag, the slot shows it, and keeps the blessing while one is left.
    edit([](Context& context) { localserver::grant(context.cfg, context.lord(), {GemComposePanel::kBlessing, 2}); });
    server().pushNow();
    waitForText("12/1");
    EXPECT_EQ(find<GemComposePanel>().cfgBlessID(), GemComposePanel::kBlessing);
    // Takes all twelve, which must empty the slot and take the bonus away, as the blessing in it
    // no longer exists.
    edit([](Context& context) { localserver::spend(context.lord(), {GemComposePanel::kBlessing, 12}); });
    server().pushNow();
    waitUntil("the empty slot", [&] { return addLook() == "UI/btn_join.png"; });
    EXPECT_EQ(find<GemComposePanel>().cfgBlessID(), 0);
    EXPECT_FALSE(shows("+30%"));
}

TEST_F(SmithyTest, AKitWithoutARowIsLeftOutOfTheKitBagsAndLoggedOnce) {
    edit([](Context& context) { localserver::grant(context.cfg, context.lord(), {kStrengthBagKits[0], 1}); });
    // Copies a kit that the client already holds, so the stray differs from a real one by its ids
    // alone. The edit above must have reached the client, since the result of the search is used
    // unchecked.
    Item stray = *std::ranges::find(game().role->bag.items, kStrengthBagKits[0], &Item::cfgId);
    stray.id = 99'003;
    stray.cfgId = 39'999;
    // Goes straight into the client's model. The server knows nothing of it, so the two lords are
    // not compared in this test.
    game().role->bag.items.push_back(stray);
    WornKit worn;
    worn.index = 1;
    worn.cfgId = 39'998;
    game().role->kits.push_back(worn);
    // Opens the bags twice, because a warning written at each opening would be found twice in the
    // log.
    for (int opening = 0; opening < 2; ++opening) {
        openSmithy();
        tap("Button_kits_unselected");
        EXPECT_NE(tryFind(fmt::format("Kit_{}", kStrengthBagKits[0])), nullptr);
        EXPECT_EQ(tryFind("Kit_39999"), nullptr);
        EXPECT_EQ(tryFind("Worn_1_1"), nullptr);
        tap("Button_close");
        wait(0.5);
    }
    EXPECT_EQ(timesLogged("the kit 99003 has no row 39999"), 1);
    EXPECT_EQ(timesLogged("the kit 39998 worn in bag 1 has no row"), 1);
}

TEST_F(SmithyTest, CraftsAPieceThroughTheRecipeOfItsMaterial) {
    constexpr int kSabre = 20111, kBroadsword = 20112, kGuDing = 20113, kIron = 10001, kScrap = 12113;
    // Enough to make the broadsword from sabre and iron, and then the last piece from broadsword
    // and scrap. The broadsword itself is missing at first.
    edit([](Context& context) {
        localserver::grant(context.cfg, context.lord(), {{kSabre, 1}, {kIron, 3}, {kScrap, 10}});
    });
    openSmithy();
    tap("Button_compose_unselected");
    EXPECT_EQ(game().viewName, "EquipComposePanel");
    tap("Button_compose");
    EXPECT_TRUE(shows("请选择装备"));
    wait(1.1);
    tap("Header_1");
    wait(0.3);
    tap("Row_20113");
    // The scrap is complete at 10 of 10, but none of the one broadsword needed is there.
    EXPECT_TRUE(shows("10/10") && shows("0/1") && shows("9000"));
    screenshot("smithy_craft");

    tap(fmt::format("Material_{}", kBroadsword));
    wait(0.3);
    // Tapping a material that has a recipe goes one level deeper, and the top row then shows the
    // way back.
    EXPECT_EQ(find<EquipComposePanel>().topId(), 2);
    EXPECT_TRUE(find("Panel_top").isVisible());
    EXPECT_TRUE(shows("1/1") && shows("3/3") && shows("4000"));
    screenshot("smithy_craft_depth2");
    tap("Button_compose");
    waitForReply();
    EXPECT_EQ(bag::getItemCount(kBroadsword), 1);
    expectSameLord();

    // Returns to the first recipe, which must still be the chosen one and now finds its broadsword
    // in the bag.
    tap("Image_top1");
    wait(0.3);
    EXPECT_EQ(tryFind("Panel_top"), nullptr);
    EXPECT_EQ(find<EquipComposePanel>().cfgID(), kGuDing);
    tap("Button_compose");
    waitForReply();
    EXPECT_EQ(bag::getItemCount(kGuDing), 1);
    // The piece made on the way is used up by the final one.
    EXPECT_EQ(bag::getItemCount(kBroadsword), 0);
    expectSameLord();

    // The scrap has no recipe: it leads to the ways to get it.
    tap(fmt::format("Material_{}", kScrap));
    wait(0.5);
    EXPECT_EQ(game().viewName, "AtlasWayPanel");
}

}  // namespace
}  // namespace morvex
