/*
 * Plays through the item dialogs with taps and holds on named widgets, then compares what the
 * screen shows with what the test server holds. The tests that need stock put it on the server
 * first, open a screen, act, and wait for the reply or the animation before checking, because
 * client and server only agree once a reply has been taken in. Two tests work without a dialog:
 * one sends requests directly to see the server's refusals, the other queries the recipe tables.
 * Expected names, prices and counts are literals, so a change to the game's tables can fail these
 * tests.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/logic/atlas/atlas_equip_panel.h"
#include "client/logic/atlas/atlas_way_panel.h"
#include "client/logic/atlas/recipe_view.h"
#include "client/logic/bag/bag.h"
#include "client/logic/bag/sell_prop_dialog.h"
#include "client/logic/camp/camp_pre.h"
#include "client/logic/camp/saodang_panel.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "engine/ui/label.h"
#include "localserver/rules/holdings.h"
#include "proto/bag.pb.h"
#include "proto/camp.pb.h"
#include "proto/general.pb.h"
#include "proto/smithy.pb.h"
#include "tests/support/item_driver.h"

namespace morvex {
namespace {

using localserver::Context;

constexpr int kPottery = 10014;  // sells for 1000
constexpr int kIron = 10001;

/// The dialogs that other screens open for an item: the sale, the ways to get it and the equipment dialog.
struct ItemDialogsTest : testing::Test, testkit::ItemDriver, engine::Lifetime {
    ItemDialogsTest() : ItemDriver("collector") {}

    // Changes the account on the server, pushes the result and then lets 0.3 seconds pass so the
    // client can take it in. Without the push and the wait, a test could open a screen on the old
    // state.
    void edit(const std::function<void(Context&)>& change) {
        server().edit(account, change);
        server().pushNow();
        wait(0.3);
    }
    std::string textOf(const std::string& label) const { return find<engine::Label>(label).text(); }
    void holdOn(const std::string& widget, double seconds) {
        hold(find<engine::Widget>(widget).worldBounds().center(), seconds);
    }
    // Taps the first child of the named place, not the place itself. The place must already hold
    // an icon, since `front()` needs at least one child.
    void tapIcon(engine::Node& view, const std::string& place) { tap(*view.find(place).children().front()); }
};

TEST_F(ItemDialogsTest, SaleKeepsTheCountWithinTheStackAndIsPaidAtTheTablePrice) {
    give({{kPottery, 5}});
    // Taken before the sale, as the later check needs the balance from which the 4000 is counted.
    const int silver = game().role->copper;
    screens::openSellPropDialog(*bag::findItem(kPottery));
    wait(0.5);
    EXPECT_THAT(visibleTexts(), testing::IsSupersetOf({"陶罐", "5", "1000", "1"}));
    // The count already stands at 1, so this tap must change nothing: 1 is the lower bound.
    tap("Button_minus");
    EXPECT_EQ(textOf("Label_count"), "1");
    // One long press has to count up repeatedly, from 1 to the five pieces held, and stop there.
    // The total follows as 5 x 1000 = 5000.
    holdOn("Button_plus", 1.5);
    EXPECT_EQ(textOf("Label_count"), "5");
    EXPECT_EQ(textOf("Label_total"), "5000");
    tap("Button_minus");
    tap("Button_minus");
    EXPECT_EQ(textOf("Label_count"), "3");
    screenshot("sell_dialog");
    tap("Button_max");
    EXPECT_EQ(textOf("Label_count"), "5");
    // One below the maximum of 5, so four pieces are sold for 4 x 1000 = 4000 and one stays in the
    // bag. A partial sale shows that the chosen count is sent, not the whole stack.
    tap("Button_minus");

    bool answered = false;
    // Registered before the sell button is tapped, so the reply cannot arrive unheard. The reply
    // carries the role, and handing it to the game lets the last checks compare the client's bag
    // and money with the server's.
    dispatcher().on<protocol::SellPropResponse>(*this, [&](const auto& reply) {
        answered = true;
        EXPECT_TRUE(reply);
        game().takeRole(reply->roledata());
    });
    tap("Button_sell");
    waitUntil("the sale's reply", [&] { return answered; });
    wait(0.6);
    EXPECT_EQ(tryFind<SellPropDialog>(), nullptr);
    EXPECT_EQ(heldOnServer(kPottery), 1);
    EXPECT_EQ(lordOnServer().role().copper(), silver + 4000);
    EXPECT_EQ(bag::getItemCount(kPottery), 1);
    EXPECT_EQ(game().role->copper, lordOnServer().role().copper());
}

TEST_F(ItemDialogsTest, ServerRefusesCountsBeyondTheStackAndWhatHeLacks) {
    // Each stack is one short of what is asked for below: 3 of 2 pottery, 2 of 1 of the other
    // item. Item 10010 is not given, which leads to a different code from a count that is too
    // high.
    give({{kPottery, 2}, {10019, 1}});
    struct Case {
        std::function<void()> send;
        const char* code;
    };
    // All four reply types append here, so the last entry belongs to the latest request as long as
    // each reply is awaited before the next request goes out.
    std::vector<std::string> codes;
    dispatcher().on<protocol::SellPropResponse>(*this, [&](const auto& reply) { codes.push_back(reply.errorCode()); });
    dispatcher().on<protocol::ItemUseResponse>(*this, [&](const auto& reply) { codes.push_back(reply.errorCode()); });
    dispatcher().on<protocol::EquipMakeResponse>(*this, [&](const auto& reply) { codes.push_back(reply.errorCode()); });
    dispatcher().on<protocol::GeneralStarUpResponse>(*this,
                                                     [&](const auto& reply) { codes.push_back(reply.errorCode()); });
    const Case cases[] = {
        {[] {
             protocol::SellPropRequest request;
             request.set_itemcfgid(kPottery);
             request.set_count(3);
             game().send(request);
         },
         "NUM_WRONG"},
        {[] {
             protocol::ItemUseRequest request;
             request.set_cfgitemid(10019);
             request.set_num(2);
             game().send(request);
         },
         "NUM_WRONG"},
        {[] {
             protocol::ItemUseRequest request;
             request.set_cfgitemid(10010);
             request.set_num(1);
             game().send(request);
         },
         "PROP_NOT_ENOUGH"},
        // Neither the old piece nor the iron is there; the first lack is named.
        {[] {
             protocol::EquipMakeRequest request;
             request.set_itemcfgid(20112);
             game().send(request);
         },
         "MATERIAL_NOT_ENOUGH"},
        {[] {
             protocol::GeneralStarUpRequest request;
             request.set_generalid(game().role->generals.front().id);
             game().send(request);
         },
         "GENERAL_METERIAL_NOT_ENOUGH"},
    };
    for (const Case& sent : cases) {
        sent.send();
        waitForReply();
        // Stops the test here if no reply came, because `back()` on an empty vector is undefined.
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), sent.code);
    }
    // A refusal must leave the stock untouched, with no partial sale or use.
    EXPECT_EQ(heldOnServer(kPottery), 2);
    EXPECT_EQ(heldOnServer(10019), 1);
}

TEST_F(ItemDialogsTest, CraftingTreeWalksFourLevelsAndMakesAtTheDeepest) {
    // Exactly the materials of the deepest recipe, one old piece and three iron, with silver to
    // spare. The higher levels lack theirs, which does not hinder walking down through them.
    give({{20111, 1}, {kIron, 3}, {tables::kSilver, 100000}});
    tap("Btn_tu_jian");
    tap("Button_equip");
    wait(0.5);
    tap("Button_next");
    wait(0.6);
    tap("Atlas_equip_20115");
    wait(0.6);
    EXPECT_EQ(game().viewName, "AtlasEquipPanel");
    EXPECT_EQ(textOf("Label_name"), "青龙偃月刀");
    tapText("合成公式");
    wait(0.3);
    auto& tree = find<RecipeView>();
    // Which slots and which line drawing a recipe of one, two or three materials shows.
    const auto expectSlots = [&](std::array<bool, 3> slots, int line) {
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(tree.find("Image_material" + std::to_string(i)).isVisible(), slots.at(i - 1)) << i;
            EXPECT_EQ(tree.find("Label_count" + std::to_string(i)).isVisible(), slots.at(i - 1)) << i;
            EXPECT_EQ(tree.find("Panel_line" + std::to_string(i)).isVisible(), i == line) << i;
        }
    };
    expectSlots({true, true, true}, 3);
    EXPECT_EQ(tree.find<engine::Label>("Label_name").text(), "青龙偃月刀");
    EXPECT_EQ(tree.find<engine::Label>("Label_money").text(), "25000");  // level 5, squared, a thousand each
    // Each pair holds the name expected on top and the slot whose icon leads one level deeper.
    // Starting at level 1, three taps end at level 4, which `topId` confirms below.
    const std::pair<const char*, const char*> path[] = {
        {"青龙偃月刀", "Image_material2"}, {"七星宝刀", "Image_material2"}, {"古锭刀", "Image_material3"}};
    for (const auto& [name, material] : path) {
        EXPECT_EQ(tree.find<engine::Label>("Label_name").text(), name);
        tapIcon(tree, material);
    }
    EXPECT_EQ(tree.find<engine::Label>("Label_name").text(), "斩马刀");
    EXPECT_EQ(tree.topId, 4);
    for (int place = 1; place <= 4; ++place) EXPECT_TRUE(tree.find("Image_head" + std::to_string(place)).isVisible());
    EXPECT_EQ(tree.find<engine::Label>("Label_count1").text(), "1/1");
    expectSlots({true, false, true}, 2);
    EXPECT_EQ(tree.find<engine::Label>("Label_count3").text(), "3/3");
    EXPECT_EQ(tree.find<engine::Label>("Label_count3").style().color, color::green);  // as many as needed
    // The same rule at level 2: 2 x 2 x 1000 = 4000.
    EXPECT_EQ(tree.find<engine::Label>("Label_money").text(), "4000");
    screenshot("crafting_tree_four_levels");

    const int silver = game().role->copper;
    tap("Button_compose");
    waitForReply();
    EXPECT_EQ(heldOnServer(20112), 1);
    EXPECT_EQ(heldOnServer(kIron), 0);
    EXPECT_EQ(game().role->copper, lordOnServer().role().copper());
    EXPECT_EQ(game().role->copper, silver - 4000);
    // The tree stays on the same recipe after crafting and counts again: the old piece was used
    // up, so 0 of 1 is held and the label turns from enough to red.
    EXPECT_EQ(tree.find<engine::Label>("Label_count1").text(), "0/1");
    EXPECT_EQ(tree.find<engine::Label>("Label_count1").style().color, color::red);
    expectSameLord();

    // Place 1 cuts the breadcrumb back; a material without a recipe has its ways laid over the tree.
    tapIcon(tree, "Image_head1");
    EXPECT_EQ(tree.topId, 1);
    EXPECT_FALSE(tree.find("Image_head2").isVisible());
    tapIcon(tree, "Image_material3");
    EXPECT_EQ(tree.find<engine::Label>("Label_name").text(), "陨铁");
    EXPECT_EQ(tree.find<engine::Label>("Label_money").text(), "2000");  // a prop costs its price
    expectSlots({false, true, false}, 1);
    EXPECT_FALSE(tree.find("Image_material1").isVisible());
    EXPECT_TRUE(tree.find("Panel_line1").isVisible());
    tapIcon(tree, "Image_material2");
    EXPECT_EQ(find<AtlasWayPanel>().find<engine::Label>("Label_name").text(), "陨铁碎片");
    EXPECT_EQ(find<AtlasWayPanel>().find<engine::Label>("Label_num").text(), "0/10");
}

// Later recipes neither add to the first nor replace it: iron yields 3, not 20 or 23. An item that
// no recipe uses yields 0.
TEST_F(ItemDialogsTest, TheNeedOfAnItemIsItsCountInTheFirstRecipeThatUsesIt) {
    struct Case {
        int item, need;
    };
    // Iron is the second material of one recipe (3) and the third of a later one (20); the meteorite a recipe's
    // product and a later one's third material; the green dragon blade a product and no one's material.
    for (const Case& row : {Case{kIron, 3}, Case{10004, 3}, Case{12113, 10}, Case{20112, 1}, Case{20115, 0}})
        EXPECT_EQ(AtlasWayPanel::neededByRecipes(row.item), row.need) << row.item;
}

TEST_F(ItemDialogsTest, GeneralsScreenLeafsThroughPiecesInOneDialog) {
    // A weak handle, so that the test can see at its end that the dialog is gone without keeping
    // it alive itself.
    engine::Weak<AtlasEquipView> dialog = screens::openAtlasEquipPanel(20111, {});
    wait(0.6);
    // `openAttr` works as a toggle: this call draws the panel out, and the next one with the same
    // piece draws it back in. Piece 20111 gets the ways panel, while 20112 and 20113 below get a
    // recipe tree.
    dialog->openAttr(20111);
    wait(0.3);
    EXPECT_TRUE(dialog->isAttr());
    EXPECT_NE(tryFind<AtlasWayPanel>(), nullptr);
    // As the generals screen does it: draw the panel back, drop it, show the next piece and draw its panel out.
    dialog->openAttr(20111);
    wait(0.2);
    dialog->dropAttrPanel();
    dialog->updateInfo(20112);
    dialog->openAttr(20112);
    wait(0.3);
    // The ways panel of the first piece must be gone, not merely covered by the new tree.
    EXPECT_EQ(tryFind<AtlasWayPanel>(), nullptr);
    EXPECT_EQ(find<RecipeView>().find<engine::Label>("Label_name").text(), "斩马刀");
    EXPECT_EQ(textOf("Label_name"), "斩马刀");
    // While the panel is in, another piece needs only `updateInfo`; its own panel is built when it comes out.
    dialog->openAttr(20112);
    wait(0.3);
    dialog->updateInfo(20113);
    dialog->openAttr(20113);
    wait(0.3);
    EXPECT_EQ(find<RecipeView>().find<engine::Label>("Label_name").text(), "古锭刀");
    // A tap outside closes the dialog, which empties the weak handle, records the guide condition
    // and returns the view name to the generals screen.
    tapAt(testkit::kEmptyCorner);
    wait(0.6);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::AtlasDialogClosed);
    EXPECT_EQ(game().viewName, "GeneralPanel");
}

TEST_F(ItemDialogsTest, WaysLeadToTheirStagesAndSweepOnceAtADoubleTap) {
    const std::vector<int> ways = cfg().getWayList(kIron);
    // Picks the first way above 4, whose id is then used as a key into the camp table; smaller ids
    // are passed over. The assertion guards the dereference that follows.
    const auto stage = std::ranges::find_if(ways, [](int way) { return way > 4; });
    ASSERT_NE(stage, ways.end());
    const int campId = *stage;
    edit([&](Context& context) {
        // Both the stage and the one it requires are recorded with three stars and ten runs left.
        // A required id of 0 means there is none, so it is skipped before the table lookup.
        for (int id : {cfg().camp.at(campId).requireBattle, campId}) {
            if (id == 0) continue;
            protocol::CampData& record = *context.role().add_campdata();
            record.set_id(id);
            record.set_mapid(cfg().camp.at(id).mapId);
            record.set_star(3);
            record.set_leftcount(10);
        }
    });
    give({{tables::kSweepTicket, 2}, {20111, 1}});
    screens::openAtlasEquipPanel(20112, {});
    wait(0.6);
    tapText("合成公式");
    wait(0.3);
    tapIcon(find<RecipeView>(), "Image_material3");
    auto& wayPanel = find<AtlasWayPanel>();
    EXPECT_EQ(wayPanel.find<engine::Label>("Label_name").text(), "精铁");
    EXPECT_TRUE(shows("帮派商店"));
    EXPECT_TRUE(shows("战场商店"));
    screenshot("ways_over_tree");

    auto& sweep = wayPanel.find<engine::Widget>("Button_sweep");
    tap(sweep);
    // The button must be disabled at once, before the reply is awaited, so that a quick second tap
    // finds it shut. The request count of one is checked after the reply.
    EXPECT_FALSE(sweep.isEnabled());
    waitForReply();
    EXPECT_EQ(server().requestsOf<protocol::SaoDangRequest>().size(), 1u);
    waitForWidget("Button_close");
    EXPECT_NE(tryFind<SaodangPanel>(), nullptr);
    // The client's ticket count must match the server's after the sweep, whatever the sweep cost.
    EXPECT_EQ(bag::getItemCount(tables::kSweepTicket), heldOnServer(tables::kSweepTicket));
}

}  // namespace
}  // namespace morvex
