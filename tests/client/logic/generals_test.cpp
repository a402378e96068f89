#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/bag/bag.h"
#include "client/logic/role/general_attribute_panel.h"
#include "client/logic/role/general_panel.h"
#include "client/logic/role/role_bag_panel.h"
#include "client/screens.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "localserver/rules/holdings.h"
#include "proto/general.pb.h"
#include "tests/support/game_driver.h"
#include "tests/support/lord_digest.h"

namespace morvex {
namespace {

using localserver::Context;

constexpr int kSandals = 20411;   // shoes anyone may wear from level 1
constexpr int kBoots = 20412;     // from level 10
constexpr int kWarBoots = 20413;  // from level 25
constexpr int kSkillStage = 100109;

struct GeneralsTest : testing::Test, testkit::GameDriver {
    GeneralsTest() { logInAs("marshal"); }

    void edit(const std::function<void(Context&)>& change) {
        server().edit("marshal", change);
        server().pushNow();
        wait(0.3);
    }
    void expectSameLord() { EXPECT_EQ(testkit::digestOf(*game().role), testkit::serverDigestOf(*this, "marshal")); }
    GeneralPanel& panel() { return find<GeneralPanel>(); }
    const General& chosen() { return *panel().selected(); }
    bool isHighlighted(const std::string& tab) { return find<engine::Widget>(tab).isHighlighted(); }
    static void clearStage(Context& context) {
        protocol::CampData& record = *context.role().add_campdata();
        record.set_id(kSkillStage);
        record.set_mapid(1001);
        record.set_star(3);
    }
};

TEST_F(GeneralsTest, LevelsUpWearsSwapsAndTakesOffEquipment) {
    edit([](Context& context) {
        context.role().set_level(30);
        for (protocol::GeneralData& general : *context.role().mutable_generalsdata()) {
            general.set_level(10);
            general.set_exp(context.cfg.exp.at(11).generalExp);
        }
        localserver::grant(context.cfg, context.lord(), {{kSandals, 1}, {kBoots, 1}, {kWarBoots, 1}});
    });
    // The lord's promotion is announced first.
    wait(1);
    tapAt(testkit::kEmptyCorner);
    wait(0.5);
    tap("Btn_wu_jiang");
    screenshot("generals_attributes");
    const int id = chosen().id;

    tap("Button_levelup");
    waitUntil("the level-up", [&] { return game().role->findGeneralById(id)->level == 11; });
    EXPECT_EQ(chosen().id, id);
    EXPECT_TRUE(shows("LV.11"));
    expectSameLord();
    tap("Button_levelup");
    waitForText("武将经验不足");
    tapText("确定");

    tap("CheckBox_bag");
    EXPECT_TRUE(isHighlighted("CheckBox_bag"));
    screenshot("generals_bag");
    // The strongest piece stands first; the one above his level is greyed and offers only the sale.
    tap("Bag_item_1");
    EXPECT_EQ(std::ranges::count(visibleTexts(), "装备"), 1);  // the tab's
    EXPECT_TRUE(shows("出售"));
    tapAt(testkit::kEmptyCorner);
    tap("Bag_item_2");
    tapText("装备");
    waitForReply();
    EXPECT_EQ(game().role->findGeneralById(id)->equip_shows, kBoots);
    expectSameLord();

    tap("Bag_item_2");
    screenshot("generals_compare");
    tapText("装备");
    waitForReply();
    EXPECT_EQ(game().role->findGeneralById(id)->equip_shows, kSandals);
    EXPECT_EQ(panel().selectToggle(), GeneralPanel::kBagTab);
    expectSameLord();

    tap("Image_shoes_equip");
    tapText("卸下");
    waitForReply();
    EXPECT_EQ(game().role->findGeneralById(id)->equip_shows, 0);
    EXPECT_EQ(tryFind("Image_shoes_equip"), nullptr);
    expectSameLord();
}

TEST_F(GeneralsTest, SkillTabOpensWithItsStageAndRaisesASkillForBooks) {
    tap("Btn_wu_jiang");
    tap("CheckBox_skill");
    EXPECT_TRUE(shows("通关关卡妙手神医可开放"));
    EXPECT_EQ(panel().selectToggle(), GeneralPanel::kAttributeTab);
    EXPECT_TRUE(isHighlighted("CheckBox_attribute"));
    EXPECT_FALSE(isHighlighted("CheckBox_skill"));
    wait(1.1);
    tap("Button_close");

    edit([](Context& context) {
        clearStage(context);
        for (protocol::GeneralData& general : *context.role().mutable_generalsdata()) general.set_level(20);
        localserver::grant(context.cfg, context.lord(), {10021, 2});
    });
    tap("Btn_wu_jiang");
    tap("CheckBox_skill");
    screenshot("generals_skills");
    const int id = chosen().id;
    tap("Button_skill1");
    EXPECT_FALSE(find<engine::Button>("Button_skill1").isEnabled());
    waitForReply();
    EXPECT_EQ(game().role->findGeneralById(id)->skills.at(0).skillLevel, 2);
    EXPECT_EQ(panel().selectToggle(), GeneralPanel::kSkillTab);
    expectSameLord();
    // The second slot costs two books, and one is left.
    tap("Button_skill2");
    waitForText("物品数量不足");
    EXPECT_EQ(server().requestsOf<protocol::SkillUpRequest>().size(), 2u);
    expectSameLord();
}

TEST_F(GeneralsTest, EachSkillRowCostsAndStopsByItsBaseLevelWithoutItsExtraLevels) {
    edit([](Context& context) {
        clearStage(context);
        for (protocol::GeneralData& general : *context.role().mutable_generalsdata()) general.set_level(40);
    });
    // What the snapshot of a general with extra levels from his kits reads: five in the second slot, two of them
    // extra.
    struct Case {
        int skillLevel, extra;
        const char *level, *cost;
        bool canRise;
    };
    const Case cases[] = {{40, 0, "LV 40", "初级技能书 ×40", false},
                          {5, 2, "LV 3+2", "初级技能书 ×6", true},
                          {0, 0, nullptr, "等级30级开启", false},
                          {12, 3, "LV 9+3", "高级技能书 ×45", true}};
    for (General& general : game().role->generals) {
        for (std::size_t slot = 0; slot < 4 && slot < general.skills.size(); ++slot) {
            general.skills[slot].skillLevel = cases[slot].skillLevel;
            general.skills[slot].exSkillLevel = cases[slot].extra;
        }
    }
    tap("Btn_wu_jiang");
    tap("CheckBox_skill");
    ASSERT_EQ(chosen().skills.size(), 4u);
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        const Case& row = cases[slot - 1];
        const engine::Node& shown = find(fmt::format("Panel_skill{}", slot));
        std::vector<std::string> texts;
        const std::function<void(const engine::Node&)> collect = [&](const engine::Node& node) {
            if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && node.isVisible())
                texts.push_back(label->text());
            for (const engine::Node* child : node.children()) collect(*child);
        };
        collect(shown);
        if (row.level) {
            EXPECT_THAT(texts, testing::Contains(std::string(row.level)));
        }
        EXPECT_THAT(texts, testing::Contains(std::string(row.cost)));
        const std::string button = fmt::format("Button_skill{}", slot);
        if (row.skillLevel == 0) {
            EXPECT_EQ(tryFind(button), nullptr);
        } else {
            EXPECT_EQ(find<engine::Button>(button).isEnabled(), row.canRise);
        }
    }
    screenshot("generals_skills_extra");
}

TEST_F(GeneralsTest, OpensOnTheTabThatItsCallerAsksFor) {
    edit(clearStage);
    using screens::GeneralTab;
    for (const auto& [tab, button, content] :
         {std::tuple{GeneralTab::Attributes, GeneralPanel::kAttributeTab, "GeneralAttributePanel"},
          std::tuple{GeneralTab::Bag, GeneralPanel::kBagTab, "RoleBagPanel"},
          std::tuple{GeneralTab::Skills, GeneralPanel::kSkillTab, "GeneralSkillPanel"}}) {
        SCOPED_TRACE(content);
        screens::openGeneralPanel(tab);
        wait(0.5);
        EXPECT_EQ(panel().selectToggle(), button);
        EXPECT_TRUE(isHighlighted(button));
        EXPECT_EQ(panel().changePanel()->className(), content);
        tap("Button_close");
        wait(0.5);
    }
}

TEST_F(GeneralsTest, TheBagTabHasARowForEachFourPiecesAndNeverFewerThanFour) {
    struct Case {
        int pieces;
        double height;
    };
    for (const Case& row : {Case{5, 480}, Case{16, 480}, Case{17, 600}, Case{21, 720}}) {
        SCOPED_TRACE(row.pieces);
        edit([&](Context& context) {
            auto& items = *context.role().mutable_bagdata()->mutable_items();
            items.erase(std::remove_if(items.begin(), items.end(), [](const auto& item) { return item.type() == 2; }),
                        items.end());
            int given = 0;
            for (const tables::EquipRow& piece : context.cfg.equip) {
                if (given++ == row.pieces) break;
                localserver::grant(context.cfg, context.lord(), {piece.id, 1});
            }
        });
        tap("Btn_wu_jiang");
        tap("CheckBox_bag");
        EXPECT_EQ(find<RoleBagPanel>().maxHeight(), row.height);
        tap("Button_close");
        wait(0.3);
    }
}

TEST_F(GeneralsTest, SellsAPieceFromTheBagTab) {
    edit([](Context& context) { localserver::grant(context.cfg, context.lord(), {kSandals, 3}); });
    tap("Btn_wu_jiang");
    tap("CheckBox_bag");
    const int silver = game().role->copper;
    tap("Bag_item_1");
    tapText("出售");
    tap("Button_plus");
    tap("Button_sell");
    waitForReply();
    EXPECT_EQ(bag::getItemCount(kSandals), 1);
    EXPECT_EQ(game().role->copper, silver + 2 * cfg().equip.at(kSandals).price);
    EXPECT_EQ(panel().selectToggle(), GeneralPanel::kBagTab);
    expectSameLord();
}

TEST_F(GeneralsTest, StarsUpOnFragmentsAfterTheConfirmation) {
    tap("Btn_wu_jiang");
    const General general = chosen();
    const int soul = cfg().general.at(general.cfgGeneralId).upItem;
    const GeneralAttributePanel::StarStep step = GeneralAttributePanel::starStepOf(general.star);
    tap("Button_close");
    edit([&](Context& context) {
        localserver::grant(context.cfg, context.lord(), {{soul, step.fragments - 1}, {tables::kSilver, 500000}});
    });
    tap("Btn_wu_jiang");
    EXPECT_TRUE(shows(fmt::format("{}/{}", step.fragments - 1, step.fragments)));
    EXPECT_EQ(find<engine::Button>("Button_star").title(), "获取");
    tap("Button_close");

    edit([&](Context& context) { localserver::grant(context.cfg, context.lord(), {soul, 1}); });
    tap("Btn_wu_jiang");
    EXPECT_EQ(find<engine::Button>("Button_star").title(), "升星");
    tap("Button_star");
    EXPECT_TRUE(shows(std::string("是否花费") + step.cost + "来升星武将？"));
    tapText("确定");
    waitForReply();
    EXPECT_EQ(game().role->findGeneralById(general.id)->star, general.star + 1);
    EXPECT_EQ(bag::getItemCount(soul), 0);
    screenshot("generals_star_up");
    expectSameLord();
}

TEST_F(GeneralsTest, AnEmptyRosterShowsAnEmptyStrip) {
    edit([](Context& context) { context.role().mutable_generalsdata()->Clear(); });
    tap("Btn_wu_jiang");
    EXPECT_EQ(panel().selected(), nullptr);
    EXPECT_EQ(tryFind("Head_1"), nullptr);
    tap("Button_recommend");
    tap("CheckBox_bag");
    EXPECT_EQ(panel().selectToggle(), GeneralPanel::kBagTab);
    screenshot("generals_empty");
}

TEST_F(GeneralsTest, AGeneralOrAPieceWithoutARowIsLeftOutAndLoggedOnce) {
    edit([](Context& context) { localserver::grant(context.cfg, context.lord(), {kSandals, 1}); });
    // What a newer server may send before the tables know of it.
    General stray = game().role->generals.front();
    stray.id = 99'001;
    stray.cfgGeneralId = 9'999;
    stray.power = 1'000'000;
    game().role->generals.push_back(stray);
    game().generalList.push_back(stray);  // announced already, so no reveal of him
    Item piece = *std::ranges::find(game().role->bag.items, kSandals, &Item::cfgId);
    piece.id = 99'002;
    piece.cfgId = 29'999;
    game().role->bag.items.push_back(piece);
    for (int opening = 0; opening < 2; ++opening) {
        tap("Btn_wu_jiang");
        EXPECT_NE(chosen().id, stray.id);
        tap("CheckBox_bag");
        tap("CheckBox_attribute");
        tap("CheckBox_bag");
        EXPECT_EQ(tryFind("Bag_item_2"), nullptr);
        EXPECT_NE(tryFind("Bag_item_1"), nullptr);
        tap("Button_close");
        wait(0.3);
    }
    EXPECT_EQ(timesLogged("the general 99001 has no row 9999"), 1);
    EXPECT_EQ(timesLogged("the equipment 99002 has no row 29999"), 1);
}

TEST_F(GeneralsTest, RecommendsThePiecesHisLevelAllows) {
    tap("Btn_wu_jiang");
    tap("Button_recommend");
    wait(0.5);
    EXPECT_EQ(game().viewName, "AtlasEquipPanel");
    const General& general = chosen();
    const auto& shoes = cfg().rightEquip.at(general.cfgGeneralId).parts[3];
    EXPECT_TRUE(shows(cfg().equip.at(shoes.front()).name) == false);
    tap("Recommend_4");
    EXPECT_TRUE(shows(cfg().equip.at(shoes.front()).name));
    screenshot("generals_recommend");
}

TEST_F(GeneralsTest, EachPartRecommendsTheLastPieceOfItsListThatHisLevelAllows) {
    struct Case {
        int level;
        std::size_t weapon;  // the place in his list of weapons, which are for levels 1, 10, 25, 40 and 55
    };
    for (const Case& row : {Case{9, 0}, Case{10, 1}, Case{24, 1}, Case{25, 2}, Case{55, 4}}) {
        SCOPED_TRACE(row.level);
        edit([&](Context& context) {
            for (protocol::GeneralData& general : *context.role().mutable_generalsdata()) general.set_level(row.level);
        });
        tap("Btn_wu_jiang");
        const std::vector<int>& weapons = cfg().rightEquip.at(chosen().cfgGeneralId).parts[0];
        std::vector<int> levels;
        for (const int weapon : weapons) levels.push_back(cfg().equip.at(weapon).useLevel);
        ASSERT_THAT(levels, testing::ElementsAre(1, 10, 25, 40, 55));
        tap("Button_recommend");
        wait(0.5);
        for (std::size_t i = 0; i < weapons.size(); ++i)
            EXPECT_EQ(shows(cfg().equip.at(weapons[i]).name), i == row.weapon) << weapons[i];
        game().closeScreens();
        wait(0.5);
    }
}

TEST_F(GeneralsTest, GuidePointsAtTheBestWeaponThatTheChosenGeneralCanWear) {
    // A weapon of each kind from level 1, and each kind's next, which stands first in the grid but is beyond him.
    edit([](Context& context) {
        auto& items = *context.role().mutable_bagdata()->mutable_items();
        items.erase(std::remove_if(items.begin(), items.end(), [](const auto& item) { return item.type() == 2; }),
                    items.end());
        for (protocol::GeneralData& general : *context.role().mutable_generalsdata()) general.set_level(4);
        localserver::grant(context.cfg, context.lord(),
                           {{20111, 1}, {20121, 1}, {20131, 1}, {20112, 1}, {20122, 1}, {20132, 1}});
    });
    tap("Btn_wu_jiang");
    tap("CheckBox_bag");
    std::set<int> kinds;
    for (size_t head = 1; head <= std::min<size_t>(3, game().role->getAllGenerals().size()); ++head) {
        tap(fmt::format("Head_{}", head));
        const int kind = cfg().general.at(chosen().cfgGeneralId).type;
        kinds.insert(kind);
        ASSERT_TRUE(anchors().Btn_General_Equip_Btn1) << head;
        tapAt(anchors().Btn_General_Equip_Btn1->worldBounds().center());
        EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::BagEquipTapped);
        EXPECT_EQ(game().lastFinishGuideCondValue, std::to_string(20101 + 10 * kind)) << head;
        EXPECT_TRUE(anchors().Btn_Equip_Use_Btn) << head;
        tapAt(testkit::kEmptyCorner);
    }
    EXPECT_GE(kinds.size(), 2u);

    // With no weapon that he may wear, the guide has nothing to point at.
    edit([](Context& context) {
        for (protocol::GeneralData& general : *context.role().mutable_generalsdata()) general.set_level(4);
        auto& items = *context.role().mutable_bagdata()->mutable_items();
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const auto& item) { return item.type() == 2 && item.cfgid() % 10 == 1; }),
                    items.end());
    });
    tap("Head_1");
    EXPECT_FALSE(anchors().Btn_General_Equip_Btn1);
}

}  // namespace
}  // namespace morvex
