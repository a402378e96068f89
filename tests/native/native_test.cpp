/*
 * Opens the log-in and log-out boxes through SdkHelper and taps and types in them as a player
 * would, then probes which points a picture-shaped button accepts. The boxes answer through the
 * callbacks of the fixture's NativeSide, which append to one string, so that string shows which
 * callbacks ran, how often and in what order. Between opening a box and tapping in it, the tests
 * let the scene run by a step or a wait.
 */
#include <gmock/gmock.h>

#include "engine/scene/sprite.h"
#include "native/irregular_button.h"
#include "native/sdk_helper.h"
#include "tests/support/engine_driver.h"

namespace my {
namespace {

class Native : public testing::Test, public testkit::EngineDriver {
protected:
    Native() { scene().add<engine::Sprite>("public/loading_bg.png").setPosition(engine::kDesignSize.center()); }

    std::string calls;
    // qjLogin reads the passport while it runs, so the name must be stored before the callback is
    // made.
    NativeSide side{{.qjLogin = [this] { calls += "login as " + SdkHelper().getLoginPassport() + "; "; },
                     .loginFail = [this] { calls += "fail; "; },
                     .exitGame = [this] { calls += "exit; "; }},
                    std::nullopt};
};

TEST_F(Native, TheLogInBoxTakesANameThatIsNotBlankAndRemembersIt) {
    SdkHelper().goToLogin();
    SdkHelper().goToLogin();
    step();
    screenshot("native_login");
    type("InputBox_account", "  ");
    tapText("登录");
    EXPECT_EQ(SdkHelper().getLoginPassport(), "");
    type("InputBox_account", " 云长 ");
    tapText("登录");
    EXPECT_TRUE(visibleTexts().empty());

    SdkHelper().goToLogin();
    waitForText("云长");
    tapText("取消");
    // The blank name called nothing, the spaces around the other were trimmed, and cancelling
    // reported one failure.
    EXPECT_EQ(calls, "login as 云长; fail; ");
    EXPECT_EQ(SdkHelper().getLoginPassport(), "");

    SdkHelper().goToLogout();
    step();
    tapText("取消");
    EXPECT_TRUE(shows("账号登录")) << "whoever stays after all must be able to log in";
}

TEST_F(Native, LoggingOutAsksOnceAndOnlyItsOkEndsTheGame) {
    for (const char* answer : {"取消", "确定"}) {
        SdkHelper().goToLogout();
        SdkHelper().goToLogout();
        waitForText("是否退出游戏？");
        screenshot("native_logout");
        // Still empty in the second round, which proves that the cancelled first round did not end
        // the game.
        EXPECT_EQ(calls, "");
        tapText(answer);
        EXPECT_TRUE(visibleTexts().empty());
    }
    EXPECT_EQ(calls, "exit; ");
}

TEST_F(Native, AChannelWithoutAScreenKnowsTheInstallationByOnePassport) {
    EXPECT_THAT(SdkHelper().getLoginPassport(), testing::AllOf(testing::SizeIs(16), SdkHelper().getLoginPassport()));
}

TEST_F(Native, AShapedButtonTakesOnlyTheTouchesOnItsOpaquePixels) {
    engine::Image topLeft = engine::Image::blank(2, 2);
    topLeft.at(0, 0) = {255, 255, 255, 255};
    addPicture("shape.png", topLeft);
    auto& button = scene().add<IrregularButton>("shape.png");
    button.setPosition({200, 200});
    button.setScale(100);
    // Scaled by 100 about 200,200, the 2 x 2 picture covers 100 to 300 on both axes. With y
    // pointing up, 150,250 falls on its top left pixel, the opaque one.
    EXPECT_TRUE(button.hitTest({150, 250}));
    for (const engine::Vec2 point : {engine::Vec2{250, 250}, {150, 150}, {300, 100}, {99, 250}}) {
        EXPECT_FALSE(button.hitTest(point)) << point.x << "," << point.y;
    }
}

}  // namespace
}  // namespace my
