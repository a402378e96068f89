#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/smithy/smithy_panel.h"
#include "client/logic/smithy/unseal_panel.h"
#include "client/views.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "localserver/rules/holdings.h"
#include "proto/smithy.pb.h"
#include "tests/support/game_driver.h"
#include "tests/support/lord_digest.h"

namespace morvex {
namespace {

using localserver::Context;

constexpr int kStone = 10009;

struct SmithyTest : testing::Test, testkit::GameDriver {
    SmithyTest() {
        logInAs("smith");
        edit([](Context& context) {
            protocol::CampData& record = *context.role().add_campdata();
            record.set_id(100109);
            record.set_mapid(1001);
            record.set_star(3);
            context.role().set_level(30);
            localserver::grant(context.cfg, context.lord(), {{tables::kSilver, 50000}, {kStone, 3}});
        });
        wait(1);
        tapAt(testkit::kEmptyCorner);  // the promotion's notice
        wait(0.5);
    }
    void edit(const std::function<void(Context&)>& change) {
        server().edit("smith", change);
        server().pushNow();
        wait(1);
    }
    void expectSameLord() {
        protocol::RoleData snapshot;
        server().edit("smith", [&](Context& context) { snapshot = context.snapshot(); });
        EXPECT_EQ(testkit::digestOf(*game().role), testkit::digestOf(snapshot));
    }
    void openSmithy() {
        game().map->rotationPage(1);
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
    EXPECT_EQ(game().viewName, "SmithyPanel");
    EXPECT_EQ(textOf("Label_now_name"), "刀锋之灵 +0");
    EXPECT_EQ(textOf("Label_now_desc"), "附加全部武器0%的属性");
    EXPECT_EQ(textOf("Label_next_name"), "刀锋之灵 +1");
    EXPECT_EQ(textOf("Label_money"), "520");
    EXPECT_EQ(textOf("Label_stone"), "1");

    tap("Button_unseal");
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
    EXPECT_TRUE(unsealable());
    expectSameLord();
    wait(1.1);
    edit([](Context& context) { context.role().set_copper(100); });
    const size_t sent = server().requestsOf<protocol::UnsealRequest>().size();
    tap("Button_unseal");
    EXPECT_TRUE(shows("金币不足"));
    EXPECT_EQ(server().requestsOf<protocol::UnsealRequest>().size(), sent);
}

TEST_F(SmithyTest, APartStopsAtTheLordsLevelAndAtTheTop) {
    edit([](Context& context) {
        context.role().set_unseallevel(1, 30);
        context.role().set_unseallevel(2, 29);
    });
    openSmithy();
    find<UnsealPanel>().update(2);
    EXPECT_FALSE(unsealable());
    find<UnsealPanel>().update(3);
    EXPECT_TRUE(unsealable());

    edit([](Context& context) {
        context.role().set_level(75);
        context.role().set_unseallevel(3, 74);
        localserver::grant(context.cfg, context.lord(), {{tables::kSilver, 200000}, {kStone, 30}});
    });
    wait(1);
    tapAt(testkit::kEmptyCorner);
    wait(0.5);
    find<UnsealPanel>().update(4);
    EXPECT_EQ(textOf("Label_next_name"), "靴之灵 +75");
    tap("Button_unseal");
    waitForReply();
    EXPECT_TRUE(shows("已满级"));
    EXPECT_EQ(tryFind("Panel_next"), nullptr);
    EXPECT_EQ(textOf("Label_money"), "0");
    EXPECT_EQ(textOf("Label_stone"), "0");
    screenshot("smithy_unseal_top");
    expectSameLord();
}

}  // namespace
}  // namespace morvex
