/*
 * Drives the bag screen through taps, drags and waits against a local server, then compares what
 * the screen shows with the client's bag and the server's stored lord. Most tests follow one path:
 * items are granted, the bag is opened, an item is tapped and an action in its detail pane is
 * taken. Replies arrive with a delay, so the tests wait for them before reading counts, and some
 * script the server to answer late or to refuse. The preview test calls the level arithmetic
 * directly, and the last test logs in with a prepared account through a driver of its own.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/logic/bag/bag_panel.h"
#include "client/logic/bag/prop_use_panel.h"
#include "client/logic/bag/sell_prop_dialog.h"
#include "client/logic/camp/camp_pre.h"
#include "engine/director.h"
#include "engine/scene/input.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "localserver/account/accounts.h"
#include "localserver/rules/holdings.h"
#include "proto/bag.pb.h"
#include "tables/limits.h"
#include "tests/support/item_driver.h"

namespace morvex {
namespace {

using localserver::Context;

// Several tests spell these ids out again inside widget names, such as "Bag_item_10001" for iron,
// so changing a value here means changing those strings too.
constexpr int kPottery = 10014, kPorcelain = 10016, kIron = 10001, kStarterPack = 10019, kThirdPill = 10012;

struct BagPanelTest : testing::Test, testkit::ItemDriver {
    BagPanelTest() : ItemDriver("packrat") {}

    void openBag() {
        tap("Btn_bag");
        wait(0.2);
    }
    // Reads the panel's list of items and not its icons, so it also returns items whose icons are
    // not drawn yet. The order is the display order, which the sorting test relies on.
    std::vector<int> shownIds() const {
        std::vector<int> ids;
        for (const Item& item : find<BagPanel>().shownItems()) ids.push_back(item.cfgId);
        return ids;
    }
    double gridHeight() const { return find<engine::ScrollView>("ScrollView_grid").innerSize().height; }
};

// The six items granted here fall into three tabs of four, one and one, while the unseal tab lists
// all six. The sale then has to update the icon, the pane and the bag count without a tab being
// tapped again.
TEST_F(BagPanelTest, TabsSortByColourAndASaleRedrawsGridAndPaneAtOnce) {
    openBag();
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(gridHeight(), 510);
    EXPECT_EQ(tryFind("Button_sell"), nullptr);
    tap("Button_kits_unselect");

    give({{kPorcelain, 2}, {kPottery, 7}, {kIron, 5}, {11001, 4}, {10010, 1}, {10023, 3}});
    tap("Button_unseal_unselect");
    // Colour 1 before 2 before 3, and equal colours by id.
    EXPECT_THAT(shownIds(), testing::ElementsAre(10010, kPottery, 11001, kIron, 10023, kPorcelain));
    tap("Button_equipMake_unselect");
    EXPECT_THAT(shownIds(), testing::ElementsAre(10010, kPottery, 10023, kPorcelain));
    tap("Button_kitsMake_unselect");
    EXPECT_THAT(shownIds(), testing::ElementsAre(11001));
    tap("Button_kits_unselect");
    EXPECT_THAT(shownIds(), testing::ElementsAre(kIron));

    tap("Bag_item_10001");
    EXPECT_TRUE(shows("精铁"));
    EXPECT_TRUE(shows("获得途径"));
    screenshot("bag_materials");
    tap("Button_sell");
    wait(0.5);
    // The dialog has to end at three, since five iron become two. A count that starts at 1 and
    // cannot go lower gives that: minus leaves 1, then two pluses make 3.
    tap("Button_minus");
    tap("Button_plus");
    tap("Button_plus");
    // The detail pane has a Button_sell as well, so the search starts at the dialog's root to
    // reach the one that confirms the sale.
    tap(find<SellPropDialog>().root.find<engine::Widget>("Button_sell"));
    waitForReply();
    wait(0.6);
    // The kits tab was the last one tapped, and redrawing after the sale must not switch away from
    // it.
    EXPECT_EQ(find<BagPanel>().tab(), BagPanel::kScrolls);
    // The amount label has to be the last child of the icon. The cast is to a reference, so it
    // throws if another kind of node is added after it.
    EXPECT_EQ(dynamic_cast<engine::Label&>(*find("Bag_item_10001").children().back()).text(), "2");
    EXPECT_TRUE(shows("拥有 "));
    EXPECT_EQ(bag::getItemCount(kIron), 2);
    expectSameLord();
    screenshot("bag_after_sale");
}

TEST_F(BagPanelTest, ComposeDialogMakesAPropAndTheGridFollows) {
    // The silver comes from the price in 10004's own row, so the test keeps working when the table
    // changes. Ten of 10005 are what the formula asks for, as the 10/10 label shows.
    give({{10004, 1}, {10005, 10}, {tables::kSilver, cfg().prop.at(10004).price}});
    openBag();
    tap("Bag_item_10004");
    tapText("合成公式");
    wait(0.6);
    EXPECT_EQ(find<engine::Label>("Label_count2").text(), "10/10");
    tap("Button_compose");
    waitForReply();
    EXPECT_EQ(find<engine::Label>("Label_count2").text(), "0/10");
    EXPECT_EQ(bag::getItemCount(10004), 2);
    expectSameLord();
    screenshot("bag_compose");
    // A tap outside the dialog closes it. The grid must then hold 10004 alone, because the ten
    // pieces of 10005 were used up.
    tapAt(testkit::kEmptyCorner);
    wait(0.6);
    EXPECT_THAT(shownIds(), testing::ElementsAre(10004));
}

// Writes the entry straight into the server's stored bag under an id the item table does not hold.
// The client has to keep it, draw a placeholder, offer no use for it and name the id in the log.
TEST_F(BagPanelTest, AnItemWithoutARowShowsAQuestionMark) {
    server().edit(account, [](Context& context) {
        protocol::ItemData& stray = *context.role().mutable_bagdata()->add_items();
        stray.set_id(localserver::nextId(context.lord()));
        stray.set_type(1);
        stray.set_cfgid(19999);
        stray.set_amount(3);
    });
    server().pushNow();
    // The push arrives some time after the edit, so the bag is opened once the client has counted
    // the three items.
    waitUntil("the stray entry", [] { return bag::getItemCount(19999) == 3; });
    openBag();
    EXPECT_THAT(shownIds(), testing::ElementsAre(19999));
    const engine::Node& icon = find("Bag_item_19999");
    EXPECT_TRUE(std::ranges::any_of(icon.children(), [](const engine::Node* child) {
        const auto* image = dynamic_cast<const engine::ImageView*>(child);
        return image && image->image() == "UI/mark_question.png";
    }));
    tap("Bag_item_19999");
    EXPECT_EQ(tryFind("Button_use"), nullptr);
    tap("Button_kitsMake_unselect");
    EXPECT_TRUE(shownIds().empty());
    EXPECT_THAT(log(), testing::HasSubstr("19999"));
}

// Sixteen items fill four rows and fit the base height of 510. The seventeenth starts a fifth row,
// which adds 100 and gives 610.
TEST_F(BagPanelTest, GridGrowsByRowsOfFour) {
    std::vector<tables::Award> seventeen;
    for (const tables::PropRow& prop : cfg().prop) {
        if (std::ssize(seventeen) < 17 && prop.type != tables::PropKind::kSoul) seventeen.push_back({prop.id, 1});
    }
    // Leaves out the last element, so sixteen items go in now and the seventeenth follows after
    // the bag has been closed.
    give({seventeen.begin(), seventeen.end() - 1});
    openBag();
    EXPECT_EQ(gridHeight(), 510);
    tap("Button_close");
    give({seventeen.back()});
    openBag();
    EXPECT_EQ(gridHeight(), 610);
}

// Forty items need ten rows, or 1110 units by the heights in the test above, far more than is in
// sight. The last item is therefore in the panel's list from the start but has no icon until the
// grid is scrolled.
TEST_F(BagPanelTest, ALongBagDrawsItsRowsAsTheyScrollIntoSight) {
    std::vector<tables::Award> props;
    for (const tables::PropRow& prop : cfg().prop) {
        if (std::ssize(props) < 40) props.push_back({prop.id, 1});
    }
    give(props);
    openBag();
    const int last = find<BagPanel>().shownItems().back().cfgId;
    const std::string lastIcon = "Bag_item_" + std::to_string(last);
    EXPECT_EQ(tryFind(lastIcon), nullptr);
    const engine::Rect grid = find("ScrollView_grid").worldBounds();
    // Each swipe moves the finger 400 units, so three cover 1200 and are enough to reach the end
    // of ten rows.
    for (int swipe = 0; swipe < 3; ++swipe)
        drag(grid.center() - engine::Vec2{0, 200}, grid.center() + engine::Vec2{0, 200});
    wait(1);
    ASSERT_NE(tryFind(lastIcon), nullptr);
    tap(lastIcon);
    // An icon drawn late must react to a tap like the first ones, which the pane's sell button
    // proves.
    EXPECT_NE(tryFind("Button_sell"), nullptr);
}

// Using a pack opens the whole stack with one request whose num is 2. One pack holds 10000 silver,
// so two show 20000 in the text and add the same to the role's copper.
TEST_F(BagPanelTest, GiftPacksOpenTheWholeStackAndTellWhatTheyHeld) {
    give({{kStarterPack, 2}});
    const int silver = game().role->copper;
    openBag();
    tap("Bag_item_10019");
    tapText("使用");
    waitForText("银两*20000");
    EXPECT_TRUE(shows("一品经验丹*20"));
    EXPECT_TRUE(shows("扫荡券*10"));
    EXPECT_EQ(game().role->copper, silver + 20000);
    EXPECT_EQ(bag::getItemCount(kStarterPack), 0);
    EXPECT_EQ(tryFind("Button_use"), nullptr);
    EXPECT_EQ(server().requestsOf<protocol::ItemUseRequest>().back().num(), 2);
    expectSameLord();
    screenshot("bag_gift_opened");
}

// Covers both gestures on one stack of three pills: a tap feeds one, and holding feeds the two
// that remain in a single request. The pack is opened first so that its reply handler is already
// in place when the pills are answered.
TEST_F(BagPanelTest, PillsFeedOneByTapAndManyByHolding) {
    give({{kThirdPill, 3}, {10010, 1}, {kStarterPack, 1}});
    openBag();
    // The pack's reply handler stays, and must leave the pills' replies alone.
    tap("Bag_item_10019");
    tapText("使用");
    waitForText("银两*10000");
    wait(1.2);
    tap("Bag_item_10012");
    tapText("使用");
    ASSERT_NE(tryFind<PropUsePanel>(), nullptr);
    const std::int64_t generalId = game().role->getAllGenerals().front()->id;
    const std::string plate = "Panel_general_" + std::to_string(generalId);
    screenshot("pills_dialog");

    tap(plate);
    waitForReply();
    EXPECT_EQ(server().requestsOf<protocol::ItemUseRequest>().back().num(), 1);
    expectSameLord();
    EXPECT_EQ(bag::getItemCount(kThirdPill), 2);
    EXPECT_NE(tryFind("Button_use"), nullptr);

    const engine::Vec2 point = find(plate).worldBounds().center();
    // The touch is sent to the input directly because a tap would also release it. The message
    // that the pills are used up has to appear while the finger is still down.
    engine::director().input().touchBegan(point);
    wait(1.5);
    EXPECT_TRUE(shows("三品经验丹已用完"));
    screenshot("pills_holding");
    engine::director().input().touchEnded(point);
    step();
    waitForReply();
    const protocol::ItemUseRequest held = server().requestsOf<protocol::ItemUseRequest>().back();
    EXPECT_EQ(held.num(), 2);
    EXPECT_EQ(held.generalid(), generalId);
    EXPECT_EQ(bag::getItemCount(kThirdPill), 0);
    expectSameLord();
    // The stack is gone, and the next gesture takes nothing.
    tap(plate);
    EXPECT_TRUE(shows("三品经验丹已用完"));
    wait(0.5);
    // The three requests are the pack, the single pill and the held pair. The tap on the empty
    // stack must not add a fourth.
    EXPECT_EQ(server().requestsOf<protocol::ItemUseRequest>().size(), 3u);
    tap("Button_close");
    // The packs and the third pills are used up. 10023 was never granted here and came out of the
    // pack.
    EXPECT_THAT(shownIds(), testing::ElementsAre(10010, 10023));
}

TEST_F(BagPanelTest, AGiftAndAPillInFlightEachTakeTheirOwnReply) {
    give({{kThirdPill, 3}, {kStarterPack, 1}});
    openBag();
    // Both are held back, and answered in the order asked.
    server().script("ItemUse", {.delay = 400});
    // Scripts are used up in request order, so the gift gets the first and the pill the second.
    // The longer delay leaves a gap in which the gift is answered and the pill is not.
    server().script("ItemUse", {.delay = 600});
    tap("Bag_item_10019");
    tapText("使用");
    tap("Bag_item_10012");
    tapText("使用");
    ASSERT_NE(tryFind<PropUsePanel>(), nullptr);
    const std::int64_t generalId = game().role->getAllGenerals().front()->id;
    const std::string plate = "Panel_general_" + std::to_string(generalId);
    tap(plate);
    ASSERT_EQ(server().requestsOf<protocol::ItemUseRequest>().size(), 2u);
    waitUntil("the gift's reply", [] { return bag::getItemCount(kStarterPack) == 0; });
    // The gift's reply is not the pill's: the cell still waits for its own.
    EXPECT_FALSE(find<engine::Widget>(plate).isTouchEnabled());
    EXPECT_EQ(bag::getItemCount(kThirdPill), 3);
    waitUntil("the pill's reply", [] { return bag::getItemCount(kThirdPill) == 2; });
    EXPECT_TRUE(find<engine::Widget>(plate).isTouchEnabled());
    expectSameLord();
    EXPECT_EQ(game().role->findGeneralById(generalId)->level,
              localserver::findUnit(lordOnServer(), generalId)->level());
}

// A bar filled to exactly the need does not raise the level; going past it does. The client's
// preview and the server's rules both have to draw the line there, or the level shown would differ
// from the stored one.
TEST_F(BagPanelTest, APillThatFillsTheBarExactlyLeavesTheLevelAsThePreviewShowed) {
    give({{10010, 2}});
    const General& general = *game().role->getAllGenerals().front();
    // The id and level are copied before the push, and later checks look the general up by id
    // again, so nothing depends on this reference after the role data is updated.
    const std::int64_t generalId = general.id;
    const int level = general.level;
    // The experience needed to leave a level stands in the row of the next one. The server's value
    // is set to need minus gain, so one pill lands exactly on need.
    const int need = cfg().exp.at(level + 1).generalExp;
    const int gain = tables::pillExperience(10010);
    server().edit(account,
                  [&](Context& context) { localserver::unitOf(context.lord(), generalId).set_exp(need - gain); });
    server().pushNow();
    waitUntil("the push", [&] { return game().role->findGeneralById(generalId)->exp == need - gain; });
    openBag();
    tap("Bag_item_10010");
    tapText("使用");
    const std::string plate = "Panel_general_" + std::to_string(generalId);
    tap(plate);
    // Read before the reply arrives, so this checks the preview and not the server's answer.
    EXPECT_EQ(find(plate).find<engine::Label>("Label_level").text(), "LV " + std::to_string(level));
    waitForReply();
    expectSameLord();
    EXPECT_EQ(localserver::findUnit(lordOnServer(), generalId)->level(), level);
    EXPECT_EQ(localserver::findUnit(lordOnServer(), generalId)->exp(), need);
    // One more pill passes the need, and both sides raise him.
    tap(plate);
    waitForReply();
    EXPECT_GT(localserver::findUnit(lordOnServer(), generalId)->level(), level);
    expectSameLord();
}

TEST_F(BagPanelTest, RefusedPillsTakeBackThePreviewAndFreeTheCells) {
    give({{kThirdPill, 2}});
    openBag();
    tap("Bag_item_10012");
    tapText("使用");
    const int firstId = game().role->getAllGenerals().front()->id;
    const std::string plate = "Panel_general_" + std::to_string(firstId);
    server().script("ItemUse", {.delay = 500});
    // The first pill is accepted after its delay and the second is refused. The label must then
    // return to the level in the client's role, which the refused pill did not change.
    server().script("ItemUse", {.errorCode = "GENERAL_LEVEL_FULL"});
    tap(plate);
    // While the first is unanswered no cell takes a gesture.
    tap("Panel_general_" + std::to_string(game().role->getAllGenerals().back()->id));
    EXPECT_EQ(server().requestsOf<protocol::ItemUseRequest>().size(), 1u);
    waitForReply();
    tap(plate);
    waitForText("武将已达等级上限");
    EXPECT_EQ(find(plate).find<engine::Label>("Label_level").text(),
              "LV " + std::to_string(game().role->findGeneralById(firstId)->level));
    expectSameLord();
}

// Checks the arithmetic without a screen. A level-up subtracts the need, so need2 + 1 from level 1
// ends at level 2 with 1. At the cap the bar may run past the need once, to need16 + 4, and the
// next pill is refused with nothing changed. Level 75 takes nothing, even under a lord of level
// 80.
TEST_F(BagPanelTest, PreviewLevelsUpToTheCapAndStopsAtAFullBar) {
    const int need2 = cfg().exp.at(2).generalExp;
    const int need16 = cfg().exp.at(16).generalExp;
    struct Case {
        PropUsePanel::Preview start;
        int gain;
        int lordLevel;
        PropUsePanel::Step step;
        PropUsePanel::Preview end;
    };
    const Case cases[] = {
        // Exactly the need does not level; one more does.
        {{1, 0}, need2, 1, PropUsePanel::kTaken, {1, need2}},
        {{1, 0}, need2 + 1, 1, PropUsePanel::kTaken, {2, 1}},
        // A lord below 15 counts as 15.
        {{15, need16 - 1}, 5, 3, PropUsePanel::kTaken, {15, need16 + 4}},
        {{15, need16 + 4}, 5, 3, PropUsePanel::kExperienceFull, {15, need16 + 4}},
        {{75, 0}, 60, 80, PropUsePanel::kExperienceFull, {75, 0}},
    };
    for (const Case& row : cases) {
        PropUsePanel::Preview preview = row.start;
        // The preview is changed in place, so each case works on a copy of its start values and
        // checks the returned step as well as the result.
        EXPECT_EQ(PropUsePanel::updateProgress(preview, row.gain, row.lordLevel), row.step) << row.start.level;
        EXPECT_EQ(std::pair(preview.level, preview.exp), std::pair(row.end.level, row.end.exp)) << row.start.level;
    }
}

TEST_F(BagPanelTest, WaysFromTheBagCloseItBeforeTheirScreenOpens) {
    give({{kIron, 1}});
    const std::vector<int> ways = cfg().getWayList(kIron);
    // Values above 4 in the list are stage ids and serve as keys into the camp table below. Iron
    // must keep at least one such way, because the result of the search is dereferenced unchecked.
    const int stage = *std::ranges::find_if(ways, [](int way) { return way > 4; });
    openBag();
    tap("Bag_item_10001");
    tapText("获得途径");
    wait(0.6);
    screenshot("bag_ways");
    tapText("帮派商店");
    wait(0.6);
    EXPECT_EQ(tryFind<BagPanel>(), nullptr);
    EXPECT_EQ(tryFind("AtlasWayPanel"), nullptr);

    openBag();
    tap("Bag_item_10001");
    tapText("获得途径");
    wait(0.6);
    tapText(cfg().camp.at(stage).battleName);
    wait(1);
    EXPECT_EQ(tryFind<BagPanel>(), nullptr);
    EXPECT_NE(tryFind<CampPre>(), nullptr);
    // The stage's screens are closed first, so the bag is opened from the main view again for the
    // third way.
    game().closeScreens();
    wait(0.3);

    give({{10005, 1}});
    openBag();
    tap("Bag_item_10005");
    tapText("获得途径");
    wait(0.6);
    tapText("十连斩");
    wait(0.6);
    EXPECT_EQ(tryFind<BagPanel>(), nullptr);
    EXPECT_EQ(game().viewName, "ArenaPanel");
}

// Uses a plain test with its own driver because the fixture above logs in with a different
// account.
TEST(VeteranBagTest, EveryTabAndBookHasWhatItShows) {
    testkit::GameDriver driver;
    driver.logInAs(localserver::kVeteran);
    driver.tap("Btn_bag");
    for (const char* tab : {"equipMake", "kits", "kitsMake"}) {
        driver.tap(fmt::format("Button_{}_unselect", tab));
        EXPECT_FALSE(driver.find<BagPanel>().shownItems().empty()) << tab;
    }
    driver.tap("Button_unseal_unselect");
    driver.screenshot("bag_veteran");
    driver.tap("Button_close");
    driver.tap("Btn_tu_jian");
    driver.wait(0.5);
    driver.screenshot("atlas_veteran");
}

}  // namespace
}  // namespace morvex
