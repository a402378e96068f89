/*
 * Opens item, shop, skill and opponent cards against the real configuration tables and checks
 * their icons, texts and buttons. Creating a card also puts it into the scene that the driver
 * searches, so buttonTitles and shows see whatever is open at that moment. Tests therefore call
 * closeCards before they look at the next group. The screenshots record the layouts, while the
 * expectations cover the texts, the buttons and the reaction to drags and taps.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/tips/tips.h"
#include "client/widgets/factories.h"
#include "tests/support/toolkit_driver.h"

namespace morvex {
namespace {

using namespace engine;
using testing::IsEmpty;

constexpr int kIron = 10001, kGiftPack = 10019, kPlainSword = 20111, kFineSword = 20114, kKit = 30002;

struct CardsTest : testing::Test, testkit::ToolkitDriver {
    std::string buttonTitles() const {
        // Joins the titles of all buttons in the scene in the order found, so one comparison
        // checks their number, order and wording.
        std::string titles;
        for (const Button* button : findAll<Button>()) titles += button->title();
        return titles;
    }
    void layOut(const std::vector<Dialog*>& cards, double pitch, double y = 360) {
        // Centres the row on x 640. Four cards at a pitch of 315 start at 640 - 472.5 = 167.5, and
        // exchange hands out the current x while moving on to the next.
        double x = 640 - pitch * (cards.size() - 1) / 2;
        for (Dialog* card : cards) card->root.setPosition({std::exchange(x, x + pitch), y});
    }
    void closeCards() {
        for (Dialog* card : findAll<Dialog>()) card->close();
    }

    // Does nothing when called. It just has to be set, since the cards choose their buttons by
    // which callbacks are present.
    const Tips::Callback act = [] {};
};

TEST_F(CardsTest, EveryRowHasItsIconAndItsCard) {
    const auto open = [&](int id) {
        box::getIcon(id);
        // A failed ASSERT leaves just this lambda, so the loops below go on with the remaining
        // rows.
        ASSERT_NE(Tips::createItem(id), nullptr);
        closeCards();
        step();
    };
    for (const auto& row : cfg().prop) open(row.id);
    for (const auto& row : cfg().equip) open(row.id);
    for (const auto& row : cfg().kits) open(row.id);

    std::vector<box::Icon> icons;
    for (const int id : {1, 2, 3, 4, 5, 6, 7, 1035, kIron, 10005, 10010, kGiftPack, 11001, 12113, 13114, 14115}) {
        icons.push_back(box::getIcon(id));
    }
    // Each grade is the next id: 20111 to 20115 for the swords and 30000 to 30004 for the kits.
    for (int grade = 0; grade < 5; ++grade) {
        for (const int id : {kPlainSword, 30000}) icons.push_back(box::getItemIcon(id + grade));
        icons.push_back(box::getGeneralIcon(1008 + grade, grade + 1, {.withBadge = true, .withStars = true}));
        icons.push_back(box::getSkillIcon(cfg().general.at(1008 + grade).skills[0]));
    }
    icons.push_back(box::getMaterialIcon(2006, false, true));
    icons.push_back(box::getEquipIcon(0, true));
    icons.push_back(box::getGemIcon(0, true));
    icons.push_back(box::getSkillIcon(0));
    for (size_t i = 0; i < icons.size(); ++i) {
        // Eight icons to a row: number 9 lands in column 1 of row 1, at x 290 and y 495. The 40
        // icons fill five rows, the last at y 90.
        utils::addAt(scene(), std::move(icons[i]), {150.0 + i % 8 * 140, 630.0 - i / 8 * 135});
    }
    screenshot("icons");
}

TEST_F(CardsTest, IdsWithoutARowBreakNothing) {
    for (const int id : {-5, 0, 8, 1999, 19999, 29999, 39999, 40001, 123456}) {
        // An unknown id still gives an icon to show, whereas a card for it is refused with null.
        EXPECT_NE(box::getIcon(id), nullptr);
        EXPECT_EQ(box::getMoneyIcon(id).name, "");
        EXPECT_EQ(Tips::createItem(id), nullptr);
        EXPECT_EQ(Tips::createShopItem({id}), nullptr);
        EXPECT_THAT(Tips::createEquipCompare({}, id), IsEmpty());
    }
    // Broken JSON, the wrong JSON type, a mistyped id and an unknown general with an excessive
    // quality must each still give a card.
    for (const char* formation : {"{", "{}", "7", R"([{"cfgId": "x"}])", R"([{"cfgId": 9, "quality": 99}])"}) {
        EXPECT_NE(Tips::createChallengeFormation(Tips::OpponentKind::OneTeam, {formation}), nullptr);
    }
}

TEST_F(CardsTest, CallbacksDecideTheButtons) {
    // The cards are wrapped in functions because creating one opens it. Built all at once, their
    // buttons would be counted together.
    const std::pair<std::function<Dialog*()>, const char*> cases[] = {
        {[&] { return Tips::createProp(kIron, {.use = act}); }, ""},
        {[&] {
             return Tips::createProp(kIron, {act, act});
         },
         "使用出售"},
        {[&] { return Tips::createGem(kKit, {.equip = act}); }, "装备"},
        {[&] { return Tips::createGem(kKit, {.equip = act, .sell = act}); }, "出售"},
        {[&] {
             return Tips::createGem(kKit, {act, act, act});
         },
         "卸下"},
        {[&] { return Tips::createEquip(kPlainSword, {.equip = act}); }, ""},
        {[&] { return Tips::createEquip(kPlainSword, {.equip = act, .sell = act}); }, "装备出售"},
        {[&] {
             return Tips::createEquip(kPlainSword, {act, act, act});
         },
         "卸下"},
        {[&] { return Tips::createShopItem({kKit}, act); }, "购买"},
    };
    for (const auto& [open, titles] : cases) {
        const Rect card = open()->root.worldBounds();
        EXPECT_EQ(buttonTitles(), titles);
        // The lower edge of each button has to stay within the card.
        for (const Button* button : findAll<Button>()) EXPECT_GT(button->worldBounds().bottom(), card.bottom());
        closeCards();
    }
}

TEST_F(CardsTest, CardsShowTheirRows) {
    layOut({Tips::createProp(kGiftPack, {act, act}), Tips::createGem(kKit, {.equip = act}),
            Tips::createEquip(kFineSword, {.equip = act, .sell = act}, {.wrongJob = true}),
            Tips::createSkill(cfg().general.at(1010).skills[0])},
           315);
    screenshot("cards_items");
    EXPECT_TRUE(shows("(绑定)"));
    EXPECT_EQ(game().viewName, "GeneralBagTip");
    EXPECT_EQ(anchors().Btn_Equip_Use_Btn->shownText(), "装备");
    closeCards();

    layOut({Tips::createShopItem({kIron, 5, 1, 800}, act), Tips::createShopItem({kPlainSword, 1, 2, 60}, act),
            Tips::createShopItem({kKit, 2, 3, 150}, act)},
           330);
    screenshot("cards_shop");
    // A count of 5 is added to the name as *5, while a count of 1 leaves the bare name. The third
    // number picks the currency: 1 gives 银两 and 3 gives 战功.
    EXPECT_THAT(visibleTexts(), testing::IsSupersetOf({"精铁*5", "环首刀", "价格：800银两", "价格：150战功"}));
    EXPECT_FALSE(shows("(绑定)"));
    closeCards();

    using enum Tips::OpponentKind;
    const Tips::Opponent opponent{
        R"([{"cfgId": 1021, "quality": 5, "level": 40}, {"cfgId": 1029, "quality": 3, "level": 38}])",
        "飞将奉先",
        42,
        1021,
        7,
        1860,
        23500};
    layOut({Tips::createChallengeFormation(Ranked, opponent)}, 0, 480);
    layOut({Tips::createChallengeFormation(OneTeam, {.name = "无名氏"})}, 0, 130);
    screenshot("cards_opponent");
    closeCards();
    // The opponent has a single formation, yet the label of the third team must appear.
    Tips::createChallengeFormation(ThreeTeams, opponent);
    screenshot("cards_three_teams");
    EXPECT_THAT(visibleTexts(), testing::IsSupersetOf({"LV 42", "【3队】", "LV38"}));
}

TEST_F(CardsTest, ComparedCardsTakeTheirOwnTapsAndCloseTogether) {
    game().role = std::make_shared<Role>();
    game().role->unsealLevel = {3, 0, 0, 0, 0, 0};
    General general;
    // With no weapon worn there is nothing to compare, so just the new sword's card comes.
    EXPECT_EQ(Tips::createEquipCompare(general, kFineSword).size(), 1u);
    closeCards();

    general.equip_weapon = kPlainSword;
    const auto cards = Tips::createEquipCompare(general, kFineSword, {.equip = act, .sell = act});
    screenshot("cards_compare");
    EXPECT_TRUE(shows("（+"));
    // The first drag starts on cards[1] and must leave it at 485. The second moves cards[0] by
    // 100, from 795 to 895, without taking its neighbour along.
    drag({485, 380}, {385, 380});
    drag({795, 380}, {895, 380});
    EXPECT_NEAR(cards.at(0)->root.position().x, 895, 1e-6);
    EXPECT_EQ(cards.at(1)->root.position().x, 485);
    tapAt({50, 50});
    // The entries turn null once their dialogs are gone, so this shows that one tap outside closed
    // both.
    EXPECT_FALSE(cards[0] || cards[1]);
}

}  // namespace
}  // namespace morvex
