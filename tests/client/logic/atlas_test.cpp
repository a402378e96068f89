/*
 * Plays the atlas through its own buttons: books of generals, machines and equipment, whose cards
 * open dialogs for starring up, recruiting and finding ways to obtain the thing shown. Items are
 * granted before the book opens, and replies are awaited before the client's lord is compared with
 * the server's. Taking an open way closes both dialog and book, while a locked one shows a notice
 * and leaves the book standing. The test of card places works on plain coordinates and needs no
 * logged-in client.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/atlas/atlas_equip_panel.h"
#include "client/logic/atlas/atlas_general_panel.h"
#include "client/logic/atlas/atlas_material_panel.h"
#include "client/logic/atlas/atlas_panel.h"
#include "client/logic/atlas/atlas_way_panel.h"
#include "client/logic/bag/bag.h"
#include "engine/ui/label.h"
#include "engine/ui/page_view.h"
#include "localserver/rules/holdings.h"
#include "proto/atlas.pb.h"
#include "proto/general.pb.h"
#include "tables/limits.h"
#include "tests/support/item_driver.h"

namespace morvex {
namespace {

using localserver::Context;

struct AtlasTest : testing::Test, testkit::ItemDriver {
    AtlasTest() : ItemDriver("scholar") {}

    void openBook() {
        tap("Btn_tu_jian");
        wait(0.5);
    }
    engine::PageView& pages() const { return find<engine::PageView>("PageView_list"); }
    /// Turns to the card's page and taps it once the arrows let cards open again.
    void tapCard(const std::string& name) {
        // Being in the tree is not enough, since a card on another page can be found too; its
        // centre must also lie inside the page view. Testing tryFind first keeps find from running
        // on a missing card. The loop only turns forward, so the card must be on the current page
        // or a later one. The 0.6 wait outlasts the half second after a turn in which cards do not
        // open.
        while (!tryFind(name) || !pages().worldBounds().contains(find(name).worldBounds().center())) {
            tap("Button_next");
            wait(0.6);
        }
        tap(name);
        wait(0.3);
    }
    /// Non-unique generals in the book's order.
    static std::vector<const tables::GeneralRow*> bookGenerals() {
        // The pointers lead into the config table itself, so they stay usable after this vector is
        // gone.
        std::vector<const tables::GeneralRow*> rows;
        for (const tables::GeneralRow& row : cfg().general) {
            if (!cfg().isGeneralInUnique(row.id)) rows.push_back(&row);
        }
        // Pairs compare by star first and id second, so a 1-star general with a high id still
        // comes before a 2-star one with a low id.
        std::ranges::stable_sort(rows, {}, [](const auto* row) { return std::pair(row->star, row->id); });
        return rows;
    }
    bool hasMark(const std::string& card, const std::string& mark) const {
        // Looks only at the card's direct children and compares picture paths, so a mark nested
        // deeper would count as absent.
        return std::ranges::any_of(find(card).children(), [&](const engine::Node* child) {
            const auto* image = dynamic_cast<const engine::ImageView*>(child);
            return image && image->image() == mark;
        });
    }
};

TEST(AtlasPageTest, TwelveCardsFillTheLeftHalfRowByRowAndThenTheRight) {
    struct Place {
        int column, row;
    };
    // Two columns and three rows a half; within a row the left column first.
    const std::array<Place, 12> places = {
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 0}, {3, 0}, {2, 1}, {3, 1}, {2, 2}, {3, 2}}};
    // Runs through all 144 ordered pairs and compares positions only with each other, so sizes and
    // gaps may change without touching this test. Card 7, for example, has place {2, 0}: it must
    // lie right of card 2 at {1, 0} and at exactly the same height. The equality checks need cards
    // of one row or column to get identical coordinates, not merely close ones.
    for (int card = 1; card <= 12; ++card) {
        for (int other = 1; other <= 12; ++other) {
            const Place a = places.at(card - 1), b = places.at(other - 1);
            const engine::Vec2 at = AtlasPanel::cardPlace(card), there = AtlasPanel::cardPlace(other);
            EXPECT_EQ(at.x < there.x, a.column < b.column) << card << " and " << other;
            EXPECT_EQ(at.x == there.x, a.column == b.column) << card << " and " << other;
            EXPECT_EQ(at.y > there.y, a.row < b.row) << card << " and " << other;  // the first row on top
            EXPECT_EQ(at.y == there.y, a.row == b.row) << card << " and " << other;
        }
    }
}

TEST_F(AtlasTest, ThreeBooksPageThroughEveryCardInTheirOrder) {
    openBook();
    EXPECT_EQ(game().viewName, "AtlasPanel");
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::AtlasOpened);
    const auto generals = bookGenerals();
    // Adding 11 before the division rounds up to whole pages of twelve: 12 generals give 23 / 12 =
    // 1 page, 13 give 24 / 12 = 2.
    EXPECT_EQ(pages().pageCount(), (std::ssize(generals) + 11) / 12);
    EXPECT_EQ(tryFind("Button_prev"), nullptr);
    EXPECT_EQ(anchors().Btn_Atlas_General1.get(), tryFind("Atlas_general_1001"));
    screenshot("atlas_generals");

    tap("Button_next");
    // Within half a second of a turn a card opens nothing.
    tap(*pages().children().at(1)->children().front());
    EXPECT_EQ(tryFind<AtlasGeneralPanel>(), nullptr);
    wait(0.6);
    EXPECT_TRUE(find("Button_prev").isVisible());
    tap("Button_type2");
    EXPECT_TRUE(shows("唯一武将"));
    // Asks only that each unique general has a card somewhere in this tab, whichever page it is
    // on.
    for (const tables::GeneralRow& row : cfg().general) {
        if (cfg().isGeneralInUnique(row.id)) {
            EXPECT_TRUE(tryFind("Atlas_general_" + std::to_string(row.id)));
        }
    }

    tap("Button_material");
    wait(0.3);
    EXPECT_EQ(tryFind("Button_type4"), nullptr);
    // Machines 2070 to 2076 must have no card under any of the three sub-tabs. The round ends on
    // sub-tab 1, which is the one in the screenshot.
    for (int subTab : {2, 3, 1}) {
        tap("Button_type" + std::to_string(subTab));
        wait(0.3);
        for (int hidden = 2070; hidden <= 2076; ++hidden)
            EXPECT_EQ(tryFind("Atlas_machine_" + std::to_string(hidden)), nullptr);
    }
    screenshot("atlas_machines");

    tap("Button_equip");
    wait(0.3);
    EXPECT_TRUE(find("Button_type6").isVisible());
    std::vector<int> weapons;
    for (const tables::EquipRow& row : cfg().equip) {
        if (row.part == 1) weapons.push_back(row.id);
    }
    // Weapons are expected by quality and then by id, so the first card of the first page is the
    // lowest id among those of the lowest quality.
    std::ranges::stable_sort(weapons, {}, [](int id) { return std::pair(cfg().equip.at(id).quality, id); });
    ASSERT_FALSE(weapons.empty());
    const engine::Node& firstPage = *pages().children().front();
    EXPECT_EQ(firstPage.children().front()->name(), "Atlas_equip_" + std::to_string(weapons.front()));
    screenshot("atlas_equipment");
}

TEST_F(AtlasTest, OwnedGeneralStarsUpAndTheBookStaysOnItsPage) {
    // A copy, not a reference: the star from before the star-up is still needed for the
    // comparisons after the client's lord has changed.
    const General owned = *game().role->getAllGenerals().front();
    const tables::GeneralRow& row = cfg().general.at(owned.cfgGeneralId);
    const tables::StarUpCost cost = tables::starUpCost(owned.star);
    // Five souls more than needed make the remainder visible. If the step took 20, the label would
    // read 25/20 before it, and 5 over the next star's need after it. This counts on a bag that
    // holds none of these souls at the start.
    give({{row.upItem, tables::soulsToStarUp(owned.star) + 5}, {cost.currency, cost.amount}});
    openBook();
    tapCard("Atlas_general_" + std::to_string(row.id));
    const int page = pages().currentPage();
    ASSERT_NE(tryFind<AtlasGeneralPanel>(), nullptr);
    EXPECT_EQ(game().lastFinishGuideCondValue, std::to_string(row.id));
    EXPECT_TRUE(shows("升星条件"));
    EXPECT_EQ(find<engine::Label>("Label_souls").text(),
              fmt::format("{}/{}", tables::soulsToStarUp(owned.star) + 5, tables::soulsToStarUp(owned.star)));
    screenshot("atlas_general_star_up");
    tapText("升星");
    tapText("确定");
    waitForReply();
    waitForText("点击任意处继续");
    screenshot("atlas_star_up_celebration");
    tapAt(testkit::kEmptyCorner);
    wait(0.5);
    EXPECT_EQ(game().role->findGeneralById(owned.id)->star, owned.star + 1);
    expectSameLord();
    // The dialog is looked up afresh after the star-up, and the checks below use this one only.
    auto& rebuilt = find<AtlasGeneralPanel>();
    EXPECT_TRUE(rebuilt.isAttrOut());
    EXPECT_EQ(pages().currentPage(), page);
    EXPECT_TRUE(shows(fmt::format("5/{}", tables::soulsToStarUp(owned.star + 1))));
    screenshot("atlas_general_attributes");

    // Both side panels are never out together.
    tapText("获得途径");
    wait(0.3);
    EXPECT_TRUE(rebuilt.isWayOut());
    EXPECT_FALSE(rebuilt.isAttrOut());
}

TEST_F(AtlasTest, GeneralIsRecruitedFromExactlyEnoughSouls) {
    const auto generals = bookGenerals();
    // A 2-star general that the lord lacks; the 30/30 expected further down holds for that star
    // alone.
    const auto target = std::ranges::find_if(
        generals, [](const auto* row) { return row->star == 2 && !game().role->findGeneralByCfgId(row->id); });
    ASSERT_NE(target, generals.end());
    const tables::GeneralRow& row = **target;
    const std::string card = "Atlas_general_" + std::to_string(row.id);
    // One soul short, 29 of 30, must leave the card without its red mark; the single soul granted
    // later tips it over.
    give({{row.upItem, tables::soulsToRecruit(row.star) - 1}});
    openBook();
    EXPECT_FALSE(hasMark(card, "UI/mark_red.png"));
    tap("Button_close");

    give({{row.upItem, 1}});
    openBook();
    EXPECT_TRUE(hasMark(card, "UI/mark_red.png"));
    tapCard(card);
    EXPECT_TRUE(shows("招募条件"));
    EXPECT_EQ(find<engine::Label>("Label_souls").text(), "30/30");
    EXPECT_EQ(anchors().Btn_Atlas_General_Exchange.get(), &find("Button_1"));
    tapText("招募");
    waitForReply();
    wait(0.3);
    ASSERT_NE(game().role->findGeneralByCfgId(row.id), nullptr);
    expectSameLord();
    // Recruiting uses up all 30 souls, so the red mark goes and the recruit mark takes its place.
    EXPECT_EQ(bag::getItemCount(row.upItem), 0);
    EXPECT_TRUE(hasMark(card, "UI/mark_recruit.png"));
    EXPECT_FALSE(hasMark(card, "UI/mark_red.png"));
}

TEST_F(AtlasTest, TheRedDotWantsTenThirtyEightyOneHundredEightyOrFiveHundredFragmentsByStar) {
    // Indexed by star - 1, so a 3-star general needs 80.
    constexpr std::array kNeeds = {10, 30, 80, 180, 500};
    std::vector<const tables::GeneralRow*> targets;  // one general that he lacks for each star
    for (int star = 1; star <= 5; ++star) {
        const tables::GeneralRow* row = cfg().general.findIf([&](const tables::GeneralRow& general) {
            return general.star == star && !game().role->findGeneralByCfgId(general.id);
        });
        ASSERT_NE(row, nullptr) << star;
        targets.push_back(row);
    }
    for (const bool enough : {false, true}) {
        for (const tables::GeneralRow* row : targets)
            give({{row->upItem, kNeeds.at(row->star - 1) - (enough ? 0 : 1) - bag::getItemCount(row->upItem)}});
        openBook();
        // The book opens on the non-unique generals, so those are checked before the switch to the
        // second tab; each target is met in just one of the two rounds.
        for (const bool unique : {false, true}) {
            if (unique) {
                tap("Button_type2");
                wait(0.3);
            }
            for (const tables::GeneralRow* row : targets) {
                if (cfg().isGeneralInUnique(row->id) != unique) continue;
                // The book's order is by stars, so the next card is on this page or a later one.
                const std::string card = "Atlas_general_" + std::to_string(row->id);
                while (!tryFind(card) || !pages().worldBounds().contains(find(card).worldBounds().center())) {
                    tap("Button_next");
                    wait(0.6);
                }
                EXPECT_EQ(hasMark(card, "UI/mark_red.png"), enough)
                    << row->star << " stars, " << bag::getItemCount(row->upItem) << " fragments";
            }
        }
        tap("Button_close");
    }
}

TEST_F(AtlasTest, TopStarAndUniqueGeneralsOfferOnlyTheirWays) {
    const General owned = *game().role->getAllGenerals().front();
    // The fifth star is set on the server directly, and the test goes on only when the client's
    // lord shows it. From here on the local copy still has the old star and serves for its ids
    // alone.
    server().edit(account, [&](Context& context) {
        for (protocol::GeneralData& general : *context.role().mutable_generalsdata()) {
            if (general.id() == owned.id) general.set_star(5);
        }
    });
    server().pushNow();
    waitUntil("the fifth star", [&] { return game().role->findGeneralById(owned.id)->star == 5; });
    openBook();
    tap("Button_type2");
    wait(0.3);
    const auto unique =
        std::ranges::find_if(cfg().general, [](const auto& row) { return cfg().isGeneralInUnique(row.id); });
    tap("Atlas_general_" + std::to_string(unique->id));
    wait(0.2);
    // This way opens at level 35, so the tap brings a notice and the book stays.
    tapText("前往");
    EXPECT_TRUE(shows("35级开启"));
    EXPECT_NE(tryFind<AtlasPanel>(), nullptr);
    wait(1.2);
    tapAt(testkit::kEmptyCorner);
    wait(0.3);

    tap("Button_type1");
    wait(0.3);
    tapCard("Atlas_general_" + std::to_string(owned.cfgGeneralId));
    // At five stars there is no next step to count souls for, so the label carries a text in place
    // of the usual have/need pair, and the cost line is gone.
    EXPECT_EQ(find<engine::Label>("Label_souls").text(), "已满级");
    EXPECT_FALSE(shows("升星需花费："));
    tapText("获得途径");
    wait(0.3);
    EXPECT_TRUE(find<AtlasGeneralPanel>().isWayOut());
    screenshot("atlas_general_ways");
    tapText("点将台");
    wait(0.6);
    EXPECT_EQ(tryFind<AtlasPanel>(), nullptr);
    EXPECT_EQ(tryFind<AtlasGeneralPanel>(), nullptr);
    EXPECT_EQ(game().viewName, "GeneralRecruitPanel");
}

TEST_F(AtlasTest, MachineDialogShowsItsSkillsAndLeadsToTheArmory) {
    openBook();
    tap("Button_material");
    wait(0.5);
    tap("Atlas_machine_2008");
    wait(0.6);
    auto& dialog = find<AtlasMaterialPanel>();
    EXPECT_EQ(game().viewName, "AtlasMaterialPanel");
    EXPECT_TRUE(shows("LV 1"));
    tapText("器械属性");
    wait(0.3);
    EXPECT_TRUE(dialog.isAttrOut());
    // Machine 2008 has one skill: the first slot holds one child and the second stays empty. Both
    // are searched under the dialog's own root, which must happen before the way below closes it.
    EXPECT_EQ(dialog.root.find("Image_skill1").children().size(), 1u);
    EXPECT_TRUE(dialog.root.find("Image_skill2").children().empty());
    screenshot("atlas_machine");
    tapText("前往");
    wait(0.6);
    EXPECT_EQ(tryFind<AtlasPanel>(), nullptr);
    EXPECT_EQ(tryFind<AtlasMaterialPanel>(), nullptr);
}

TEST_F(AtlasTest, EquipmentCardOpensItsDialogAndAWayClosesTheBook) {
    openBook();
    tap("Button_equip");
    wait(0.5);
    tap("Atlas_equip_20111");
    wait(0.6);
    EXPECT_EQ(game().viewName, "AtlasEquipPanel");
    tapText("获得途径");
    wait(0.3);
    ASSERT_NE(tryFind<AtlasWayPanel>(), nullptr);
    screenshot("atlas_equip_ways");
    // The way is listed under the name of its battle, read from the config so that the test
    // follows a renamed one.
    tapText(cfg().camp.at(100101).battleName);
    wait(1);
    EXPECT_EQ(tryFind<AtlasPanel>(), nullptr);
    EXPECT_EQ(tryFind<AtlasEquipPanel>(), nullptr);
}

TEST_F(AtlasTest, AWayTakenAfterTheBookHasClosedUnderTheDialogStillLeads) {
    openBook();
    tap("Button_equip");
    wait(0.5);
    tap("Atlas_equip_20111");
    wait(0.6);
    tapText("获得途径");
    wait(0.3);
    // Closes the book by a direct call while the dialog and its list of ways stay open above it.
    // The way must then work without the book and still close the dialog.
    find<AtlasPanel>().close();
    wait(0.1);
    tapText(cfg().camp.at(100101).battleName);
    wait(1);
    EXPECT_EQ(tryFind<AtlasEquipPanel>(), nullptr);
}

}  // namespace
}  // namespace morvex
