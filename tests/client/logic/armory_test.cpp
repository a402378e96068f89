/*
 * Drives the armory panel against the local server and checks the screen, the client's lord and
 * the server's lord after each step. The fixture grants merit and parts before it opens the panel,
 * and the long test spends that one purse in order, so each expected balance rests on the steps
 * before it: 420 merit, 220 after the raise, 120 after making a machine, 170 after recycling it.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/material/material_panel.h"
#include "client/screens.h"
#include "client/widgets/dialog.h"
#include "engine/ui/image_view.h"
#include "localserver/rules/holdings.h"
#include "proto/material.pb.h"
#include "tests/support/game_driver.h"
#include "tests/support/lord_digest.h"

namespace morvex {
namespace {

using localserver::Context;
using testing::ElementsAre;

constexpr int kBallista = 2001, kCatapult = 2008, kArrowTower = 2015;
constexpr int kBallistaParts = 10006;

struct ArmoryTest : testing::Test, testkit::GameDriver {
    ArmoryTest() {
        logInAs("engineer");
        server().edit("engineer", [](Context& context) {
            localserver::grant(context.cfg, context.lord(), {{tables::kWarMerit, 420}, {kBallistaParts, 2}});
        });
        // The client's own copy of the lord must hold the grant before the panel opens, hence a
        // push and a wait between the edit and the opening.
        server().pushNow();
        wait(0.3);
        screens::openMaterialPanel();
    }
    // Compares a digest of the client's lord with one of the server's, so it belongs after
    // waitForReply, once both sides have applied the request.
    void expectSameLord() { EXPECT_EQ(testkit::digestOf(*game().role), testkit::serverDigestOf(*this, "engineer")); }
    int machines(int cfgId) { return static_cast<int>(game().role->getMaterialByCfgId(cfgId).size()); }
};

TEST_F(ArmoryTest, EachTypePreviewsTheFirstMachineOfALineThatTheArmoryCannotMakeYet) {
    EXPECT_THAT(MaterialPanel::lockedPreviews(1), ElementsAre(kCatapult, kArrowTower, 2029));
    // At level 22 no type has a locked machine left, and 0 fills each of the three slots.
    EXPECT_THAT(MaterialPanel::lockedPreviews(22), ElementsAre(0, 0, 0));
}

TEST_F(ArmoryTest, RaisesTheArmoryMakesAMachineAndRecyclesItForHalfItsMerit) {
    screenshot("armory_level1");
    EXPECT_TRUE(shows("[通用器械]") && shows("[攻击器械]") && shows("200"));
    tap("Machine_2008");
    EXPECT_TRUE(shows("需要军械库2级解锁"));
    wait(1.1);

    tap("Button_up");
    waitForReply();
    EXPECT_EQ(game().role->materialLevel, 2);
    EXPECT_EQ(game().role->prestige, 220);
    expectSameLord();

    drag({640, 150}, {640, 600});
    wait(1);
    tap("Machine_2001");
    screenshot("armory_make");
    tap("Button_make");
    waitForReply();
    EXPECT_EQ(machines(kBallista), 1);
    expectSameLord();
    // The machine made stands in its own picture until a tap.
    wait(1.5);
    ASSERT_NE(tryFind("Card_made"), nullptr);
    EXPECT_TRUE(shows("制造成功") && shows("弩车  LV1"));
    const auto& card = find<Dialog>("Card_made");
    EXPECT_TRUE(std::ranges::any_of(findAll<engine::ImageView>(), [&](const engine::ImageView* picture) {
        return picture->isInside(card) && picture->image() == "icon/machine/2001.png";
    }));
    screenshot("armory_made");
    tapAt(testkit::kEmptyCorner);
    wait(0.5);
    EXPECT_EQ(tryFind("Card_made"), nullptr);
    // The dialog opens again with what is left: no parts, 120 merit.
    EXPECT_TRUE(shows("弩车"));
    EXPECT_NE(tryFind("Button_make"), nullptr);
    tap("Button_make");
    waitForText("物品数量不足");
    wait(1.1);
    tap("Button_close");

    tap("Button_owned_unselected");
    tap("Machine_2001");
    screenshot("armory_recycle");
    tap("Button_recycle");
    tap("Button_plus");
    tap("Button_sell");
    waitForReply();
    EXPECT_EQ(machines(kBallista), 0);
    // Making the ballista took 100 merit (220 to 120), and recycling returns half of it: 120 + 50
    // = 170.
    EXPECT_EQ(game().role->prestige, 170);
    EXPECT_EQ(tryFind("Button_recycle"), nullptr);
    EXPECT_EQ(server().requestsOf<protocol::RecycleMaterialRequest>().at(0).count(), 1);
    expectSameLord();

    wait(0.5);
    find<MaterialPanel>().close();
    screens::openMaterialPanel();
    // The armory is now at level 2, and 170 merit does not pay for its next raise.
    tap("Button_up");
    waitForText("战功不足");
}

}  // namespace
}  // namespace morvex
