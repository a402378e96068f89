/*
 * Checks the bar of figures and buttons over the city: its labels, the screens its buttons open,
 * its sliding panel and its red marks. The tests change the client's role through pretend and then
 * look at the widgets. What one pretend writes is still there at the next, so the order of the
 * calls carries meaning. Item and general rows come from the game's tables where a test needs a
 * real one.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "engine/ui/label.h"
#include "tests/support/city_driver.h"

namespace morvex {
namespace {

using engine::Label;

struct HudTest : testing::Test, testkit::CityDriver {};

Item itemOf(tables::ItemType type, int cfgId, int amount) {
    Item item;
    item.type = type;
    item.cfgId = cfgId;
    item.amount = amount;
    return item;
}

TEST_F(HudTest, ShowsTheLordAndTurnsFullStaminaGreen) {
    EXPECT_EQ(game().viewName, "HUDLayer");
    EXPECT_EQ(game().lastTriggerGuideCond, GuideTrigger::CityOpened);
    pretend([](Role& role) {
        role.level = 20, role.vip = 3, role.gold = 88888, role.copper = 123456789, role.physical = 138;
    });
    const std::pair<const char*, const char*> labels[] = {
        {"Label_name", kLord},   {"Label_level", "20"},         {"Label_vip_level", "3"},
        {"Label_gold", "88888"}, {"Label_copper", "123456789"}, {"Label_owner_strength", "138/139"}};
    for (const auto& [name, text] : labels) EXPECT_EQ(find<Label>(name).text(), text);
    EXPECT_EQ(find<Label>("Label_owner_strength").style().color, color::white);
    // The level of 20 set above still holds and makes 139 the full amount; one point less was
    // shown in white.
    pretend([](Role& role) { role.physical = 139; });
    EXPECT_EQ(find<Label>("Label_owner_strength").style().color, color::green);
    screenshot("hud");
}

TEST_F(HudTest, EveryButtonOpensItsScreen) {
    const std::pair<const char*, const char*> buttons[] = {
        {"Btn_head", "RoleInfoLayer"},     {"Btn_chong_zhi", "FirstPayPanel"},
        {"Btn_li_bao", "SignInPanel"},     {"Btn_you_jian", "MailPanel"},
        {"Btn_chat", "ChatLayer"},         {"Btn_wu_jiang", "GeneralPanel"},
        {"Btn_bag", "BagPanel"},           {"Btn_tu_jian", "AtlasPanel"},
        {"Button_turn", "TurntablePanel"}, {"Button_welfare", "ServerOpenActivityPanel"}};
    for (const auto& row : buttons) EXPECT_TRUE(opens(row.second, [&] { tap(row.first); })) << row.first;
    // The figure beside the buttons is a second way to the same screen.
    EXPECT_TRUE(opens("RoleInfoLayer", [&] { tap(*find("Panel_figure").children().at(0)); }));

    pretend([](Role& role) { role.isGetFirstRecharge = true; });
    EXPECT_EQ(tryFind("Btn_chong_zhi"), nullptr);
}

TEST_F(HudTest, PanelSlidesBetweenTwoPlacesEvenWhenTappedInMidSlide) {
    const engine::Node& panel = find("Panel_50");
    const double home = panel.position().x;
    tap("Btn_shrinkage");
    wait(0.2);
    // Comes 0.2 seconds into the slide. The two taps cancel out, so the panel must end at home; a
    // slide back by a fixed 400 from where it was caught would overshoot.
    tap("Btn_shrinkage");
    wait(0.6);
    EXPECT_NEAR(panel.position().x, home, 0.01);

    tap("Btn_shrinkage");
    wait(0.6);
    EXPECT_NEAR(panel.position().x, home + 400, 0.01);
    EXPECT_TRUE(screens::shown().hud->hide);
    screenshot("hud_panel_out");
    tap("Btn_shrinkage");
    // Read with no wait: the flag turns at the tap, not when the slide ends.
    EXPECT_FALSE(screens::shown().hud->hide);
}

TEST_F(HudTest, RedMarksSayWhereSomethingWaits) {
    // Finds a general whom the lord does not own, since an owned one raises no mark. The ordinary
    // one must have three stars, which goes with the 80 souls used below.
    const auto general = [](bool unique) {
        return cfg().general.findIf([&](const tables::GeneralRow& row) {
            return cfg().isGeneralInUnique(row.id) == unique && (unique || row.star == 3) &&
                   !game().role->findGeneralByCfgId(row.id);
        });
    };
    const auto souls = [](const tables::GeneralRow* row, int amount) {
        // Replaces the whole bag, so these souls are the only items that can count.
        return [=](Role& role) { role.bag.items = {itemOf(tables::ItemType::kProp, row->upItem, amount)}; };
    };
    const tables::GeneralRow* wanted = general(false);
    struct Case {
        const char* button;
        bool marked;
        std::function<void(Role&)> change;
    };
    // Each row changes what the rows before it left, so they can't be reordered freely. The third
    // still has the 80 souls and loses its mark only because the general is now owned. The last
    // sign-in row sets one count and relies on the other being 1 already; the last mail row needs
    // the two mails made just before it.
    std::vector<Case> cases = {
        {"Btn_tu_jian", false, souls(wanted, 79)},
        {"Btn_tu_jian", true, souls(wanted, 80)},
        {"Btn_tu_jian", false,
         [&](Role& role) {
             role.generals.front().cfgGeneralId = wanted->id;
             game().generalList = role.generals;
         }},
        {"Btn_wu_jiang", true,
         [](Role& role) {
             // Two more pieces of equipment than equipList holds raise the mark; the next row
             // copies the bag's equipment into that list and so clears it.
             role.bag.items.assign(game().equipList.size() + 2, itemOf(tables::ItemType::kEquip, 20001, 1));
         }},
        {"Btn_wu_jiang", false, [](Role& role) { game().equipList = role.bag.equipment(); }},
        {"Btn_li_bao", true, [](Role& role) { role.signCount = 1, role.signExCount = 0; }},
        {"Btn_li_bao", true, [](Role& role) { role.signCount = 0, role.signExCount = 1; }},
        {"Btn_li_bao", false, [](Role& role) { role.signCount = 1; }},
        {"Btn_you_jian", true, [](Role& role) { role.mails.assign(2, {}), role.mails[0].isRead = true; }},
        {"Btn_you_jian", false, [](Role& role) { role.mails[1].isRead = true; }},
    };
    // For a unique general even 500 souls raise no mark. The row is added only if the tables have
    // such a general whom the lord lacks.
    if (const tables::GeneralRow* unique = general(true)) cases.push_back({"Btn_tu_jian", false, souls(unique, 500)});
    for (const Case& row : cases) {
        pretend(row.change);
        EXPECT_EQ(hasRedMark(row.button), row.marked) << "case " << &row - cases.data();
    }
}

}  // namespace
}  // namespace morvex
