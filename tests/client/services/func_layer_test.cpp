/*
 * Tests the developer panel: who can reach it, what it grants and its small tryouts. A grant
 * passes from a button or a typed id to a request, and the server carries it out only when its own
 * developer option is on. The client's flag merely shows the button to the panel. After grants,
 * expectSameLord() compares the client's role with the server's.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/main/func_layer.h"
#include "client/screens.h"
#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "localserver/rules/holdings.h"
#include "proto/developer.pb.h"
#include "tests/support/city_driver.h"

namespace morvex {
namespace {

using Grant = FuncLayer::Grant;
using localserver::Context;

struct FuncLayerTest : testing::Test, testkit::CityDriver {
    // Sets the option on the running server, so one test can see a grant refused first and then
    // allowed.
    void allowGrants() {
        server().edit(kLord, [](Context& context) { context.realm.options.developer = true; });
    }
    void expectSameLord() {
        const localserver::Lord& served = server().lord(kLord);
        EXPECT_EQ(game().role->copper, served.role().copper());
        EXPECT_EQ(game().role->gold, served.role().gold());
        EXPECT_EQ(game().role->prestige, served.role().prestige());
        EXPECT_EQ(game().role->generals.size(), static_cast<size_t>(served.role().generalsdata_size()));
        for (const Item& item : game().role->bag.items) {
            EXPECT_EQ(item.amount, localserver::amountOf(served, item.cfgId)) << item.cfgId;
        }
    }
    void grantFromShop(const std::string& button) {
        tapText("商店");
        tapText(button);
        wait(0.5);
    }
    // The id decides which request goes out. The last tap closes the grant dialog, so the next
    // call starts from the bare panel again.
    void grantItem(const std::string& id) {
        tapText("商店");
        tapText("获得物品");
        type("TextField_id", id);
        tapText("确定");
        tapAt(testkit::kEmptyCorner);  // the grant dialog stays under the item dialog
        wait(0.5);
    }
};

// Five digits go by the first: 1 is a prop, 2 equipment, 3 a gem, and 4 nothing. Four digits mean
// a general, though 1000 itself does not.
TEST(FuncLayerRules, ATypedIdChoosesItsGrantByLengthAndLeadingDigit) {
    const std::vector<std::pair<std::string, Grant>> cases = {
        {"1004", Grant::General}, {"10012", Grant::Prop}, {"20111", Grant::Equip},
        {"30000", Grant::Gem},    {"40001", Grant::None}, {"1000", Grant::None},
        {"999", Grant::None},     {"abc", Grant::None},   {"", Grant::None},
    };
    for (const auto& [typed, grant] : cases) EXPECT_EQ(FuncLayer::grantOf(typed), grant) << typed;
}

TEST(FuncLayerEntry, APlayersCityHasNoWayToThePanel) {
    testkit::CityDriver player;
    EXPECT_EQ(player.tryFind<engine::Button>("Btn_developer"), nullptr);
}

TEST(FuncLayerEntry, TheDevelopersFlagPutsAButtonToItOverTheCity) {
    // The flag is a setting of the driver's constructor, so this test builds its own driver
    // instead of using the fixture.
    testkit::CityDriver developer({.developer = true});
    developer.screenshot("hud_developer");
    developer.tapText("开发");
    EXPECT_EQ(game().viewName, "FuncLayer");
    EXPECT_NE(developer.tryFind<FuncLayer>(), nullptr);
}

TEST_F(FuncLayerTest, TheServerGrantsOnlyWithItsDeveloperOption) {
    screens::openFuncLayer();
    EXPECT_EQ(game().viewName, "FuncLayer");
    screenshot("func_layer");
    const int gold = game().role->gold;
    grantFromShop("获得元宝");
    EXPECT_TRUE(shows("仅供开发调试使用"));
    // The refusal must leave the gold untouched, not just show the tip.
    EXPECT_EQ(game().role->gold, gold);
    wait(1.1);

    allowGrants();
    grantFromShop("获得元宝");
    EXPECT_EQ(game().role->gold, gold + 10000);
    grantFromShop("获得银两");
    grantFromShop("获得战功");
    EXPECT_EQ(game().role->prestige, 10000);
    expectSameLord();
    // Each pair is an id and the amount one grant adds: props come in tens, equipment and gems
    // singly.
    for (const auto& [id, held] : std::vector<std::pair<std::string, int>>{{"10012", 10}, {"20111", 1}, {"30000", 1}}) {
        const int before = bag::getItemCount(std::stoi(id));
        grantItem(id);
        EXPECT_EQ(bag::getItemCount(std::stoi(id)), before + held) << id;
    }
    grantItem("1004");
    EXPECT_NE(game().role->findGeneralByCfgId(1004), nullptr);
    expectSameLord();
    tapText("确定");  // the new general's reveal
    wait(0.6);
    // Counts all four kinds of item and general request, so an id of no known kind is shown to
    // send none of them.
    const auto grants = [this] {
        return server().requestsOf<protocol::GetPropRequest>().size() +
               server().requestsOf<protocol::GetEquipRequest>().size() +
               server().requestsOf<protocol::GetGemRequest>().size() +
               server().requestsOf<protocol::GetGeneralRequest>().size();
    };
    const size_t sent = grants();
    grantItem("40001");
    EXPECT_EQ(grants(), sent);
}

TEST_F(FuncLayerTest, TheCountdownAndTheTryouts) {
    screens::openFuncLayer();
    auto& countdown = find<engine::Label>("Label_countdown");
    EXPECT_EQ(countdown.text(), "02:00");
    tapText("骨骼测试");
    const auto* armature = tryFind<engine::Armature>();
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->currentMovement(), "die");
    EXPECT_TRUE(armature->isMovementPaused());
    // The search further down starts from this position, so an earlier line of the log cannot
    // satisfy it.
    const size_t logged = log().size();
    tapText("gaf测试");
    wait(0.5);
    EXPECT_EQ(std::ranges::count_if(find<FuncLayer>().children(),
                                    [](const engine::Node* child) {
                                        return dynamic_cast<const engine::FrameAnimation*>(child) != nullptr;
                                    }),
              2);
    EXPECT_NE(log().find("jijiangkaifang frame", logged), std::string::npos);
    tapText("弹框测试");
    wait(0.6);
    screenshot("func_layer_dialog");
    tapAt(testkit::kEmptyCorner);
    wait(0.7);

    // The waits of 0.5, 0.6 and 0.7 above bring this to 120.3 seconds, just past the two minutes.
    // The label then reads 00:00 and is still visible; a second later it is hidden.
    wait(118.5);
    EXPECT_EQ(countdown.text(), "00:00");
    EXPECT_TRUE(countdown.isVisible());
    wait(1);
    EXPECT_FALSE(countdown.isVisible());
    tapText("退出");
    EXPECT_EQ(tryFind<FuncLayer>(), nullptr);
}

}  // namespace
}  // namespace morvex
