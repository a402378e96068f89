/*
 * Shows the card that closes a battle and checks what it reads and how it is left. The fixture
 * starts a small fight on tables of its own, because a card belongs to a running battle, and one
 * helper waits for the card to settle before it collects the texts in node order. One test runs
 * through kinds of battle, won and lost, with their payouts. The other two leave the card by a tap
 * and by a shortcut button, and check that both ways clear the battle screen, the card and the
 * count of the dead.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/screens.h"
#include "engine/audio/audio.h"
#include "tests/support/fight_driver.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace testkit;

class ResultCard : public testing::Test {
protected:
    // The driver is a member and so is built, with its tables, before this body starts the fight.
    ResultCard() { driver.startFighting({{dummy(1035), dummy(1049)}, {dummy(1021)}}); }

    /// The texts of the card once it has settled, but for those that every card has.
    std::vector<std::string> textsOf(BattleResult& card) {
        // Callers rely on this wait too: a screenshot taken after the call shows the settled card,
        // and no test needs a delay of its own.
        driver.wait(2.4);
        std::vector<std::string> texts;
        for (const engine::Node* node : driver.shownNodes()) {
            const std::string text = node->shownText();
            // Texts outside the card, such as those of the battle behind it, are dropped. The
            // order of the nodes is kept, and the expected lists depend on it.
            if (node->isInside(card) && !text.empty() && text != "战果" && text != "点击屏幕继续")
                texts.push_back(text);
        }
        return texts;
    }

    // These rows feed the won campaign case: energy 6 reads as +6, while the chest's 7 and 100
    // read as +21 and +300, three times each. The army row leads to the chest row through
    // `attributeChest` 2.
    FightDriver driver{TableTexts{
        {"cfg_camp",
         R"({"1": {"mapId": 1001, "mapName": "", "battleName": "", "battleType": 1, "energy": 6, "battleList": "1;1;1;1"}})"},
        {"cfg_army",
         R"({"1": {"name": "", "figure": 3001, "count": 0, "npcIds": "", "bossId": "", "attributeChest": 2}})"},
        {"cfg_attribute_chest", R"({"2": {"moneyVar1": 100, "petExpVar1": 7}})"},
    }};
};

TEST_F(ResultCard, ShowsWhatItsKindOfBattlePays) {
    const auto items = [](std::vector<int> ids) {
        std::vector<Reward> rewards;
        // Amounts count up from 10 by place, so a number on the card tells which entry it came
        // from. In `items({1, 3, 2, 1})` the entries get 10, 11, 12 and 13, and the card's +13 is
        // that of the second id 1.
        for (const int id : ids) rewards.push_back({.type = 1, .cfgId = id, .amount = 10 + int(rewards.size())});
        return rewards;
    };
    const std::string post = cfg().positions.at(2).name;
    game().role->token = cfg().positions.at(2).require + 1;
    // One token past the threshold of position 2 must read as 1, so progress is counted from the
    // current position and not from zero.
    const std::string progress = fmt::format("1/{}", cfg().positions.at(3).require - cfg().positions.at(2).require);
    struct Case {
        bool win;
        Kind kind;
        BattleResultData data;
        std::vector<std::string> texts;
        const char* picture = nullptr;
    };
    // The campaign case lists 10001 three times and expects "×3": equal items merge, and copies
    // are counted, not amounts. It has six different props but the card shows five, so 10008 is
    // left off.
    const Case cases[] = {
        {true,
         CAMP,
         {.campId = 1, .itemList = items({10001, 1, 10001, 10002, 10003, 10001, 10006, 10007, 10008, 10008})},
         {"主公经验：+6", "武将经验：+21", "银两：+300", "×3", "精铁", "×1", "蜀锦", "×1", "璞玉", "×1", "弩机", "×1",
          "绞盘"},
         "battle_win"},
        {true,
         ARENA_RANK,
         {.integral = 1, .copper = 2, .gold = 3},
         {"积分：+1", "元宝：+3", "银两：+2"},
         "battle_win_arena"},
        {true, ARENA_CHALLENGE, {.money = 4}, {"银两：+4"}},
        {true, ARENA_TEN, {}, {"旗开得胜，威名远扬！"}},
        {true, EVENT_BOSS, {.itemList = items({1, 3, 2, 1})}, {"战功：+11", "银两：+13"}},
        {true, EVENT_BULLY, {.itemList = items({1, 2})}, {"元宝：+11"}},
        {true, EVENT_GUARD, {.itemList = items({6})}, {"帮派贡献：+10"}},
        {true, GANG_COUNTRY, {.contribution = 5, .prestige = 6}, {"帮派贡献：+5", "战功：+6"}},
        {true, GANG_ROB, {.money = 7, .material = 8}, {"帮派贡献：+7", "帮派材料：+8"}},
        {true, UNIQUE, {.award = 1035}, {"关羽"}, "battle_win_general"},
        {true, RECRUIT, {.itemList = items({1035})}, {"主公经验：+20"}},
        {true,
         SINGEL_COUNTRY,
         {.itemList = items({0, 0}), .token = 3},
         {"+11", "+10", "+3", post, "官职升级：", progress},
         "battle_win_county"},
        {true, SINGEL_COUNTRY, {.token = 3}, {"+0", "+3", post, "官职升级：", progress}},
        {false, SINGEL_COUNTRY, {.token = 2}, {"-2", post, "官职升级：", progress}, "battle_lose_county"},
        {false, GANG_COUNTRY, {.contribution = 9}, {"帮派贡献：+9"}, "battle_lose_guild"},
        {false,
         CAMP,
         {},
         {"可以通过以下方式来", "提升战力", "哦！", "培养武将", "打造装备", "提升技能"},
         "battle_lose"},
    };
    for (const Case& c : cases) {
        BattleResult& card = BattleResult::show(c.win, 2, c.kind, c.data);
        EXPECT_EQ(textsOf(card), c.texts) << c.kind;
        // Comes after the texts were read, since that call has let the card settle, and before the
        // card is closed.
        if (c.picture) driver.screenshot(c.picture);
        card.close();
    }

    // The two ends of the ladder: no tokens at all, and more than the highest position asks for.
    // The progress is the last text on the card, hence `back()`.
    for (const auto& [token, text] : {std::pair{0, "0/"}, {1'000'000, "已满级"}}) {
        game().role->token = token;
        EXPECT_THAT(textsOf(BattleResult::show(false, 0, SINGEL_COUNTRY)).back(), testing::StartsWith(text));
    }
}

TEST_F(ResultCard, TakesItsTapAfterTwoSecondsAndEndsTheBattle) {
    // Values that the card has to clear. `autoBattle` falls as soon as the card is shown, the
    // count of the dead only when the battle is left.
    game().autoBattle = true;
    game().battleDeadCount = 2;
    game().period = 7;
    bool dismissed = false;
    BattleResult::show(true, 9, CAMP, {.campId = 1, .itemList = {{1, 10001, 1}}}, game(), [&] { dismissed = true; });
    EXPECT_FALSE(game().autoBattle);
    driver.wait(1.5);
    // Still within the first two seconds, so this tap and the later one at the same spot must not
    // dismiss the card, though an item can already be tapped for its name.
    driver.tapAt({48, 676});
    driver.tap("Image_item1");
    driver.waitForText(cfg().prop.at(10001).name);
    driver.tapAt({48, 676});
    EXPECT_TRUE(!dismissed && !driver.battle()._pause);

    // Brings the time since the card appeared to two seconds, after which a tap on the screen
    // counts.
    driver.wait(0.5);
    driver.tapAt({640, 300});
    EXPECT_TRUE(dismissed && !screens::shown().battleMain && !driver.tryFind<BattleResult>() &&
                game().battleDeadCount == 0);
    EXPECT_EQ(engine::director().audio().music(), "music/backGroundMusic/night.ogg");
}

TEST_F(ResultCard, AShortcutEndsTheBattleAsFully) {
    game().battleDeadCount = 2;
    BattleResult::show(false, 0, ARENA_RANK);
    // Well short of two seconds: a shortcut button does not wait as the tap on the screen does.
    driver.wait(0.5);
    driver.tap("Button_lose2");
    EXPECT_TRUE(!screens::shown().battleMain && !driver.tryFind<BattleResult>() && game().battleDeadCount == 0);
}

}  // namespace
}  // namespace morvex
