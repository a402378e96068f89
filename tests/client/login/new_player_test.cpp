/*
 * Drives a new player from the log-in through the opening story to the creation of a role, against
 * a server whose answers the tests can script. The tests tap, drag and type as a user would, then
 * read the widgets, the global game state and the requests that reached the server. The helpers
 * bring a fresh driver to the story or on to the creation screen. Waits are set against running
 * animations, so their lengths are part of what is tested.
 */
#include "tests/support/new_player.h"

#include <gmock/gmock.h>

#include "client/game.h"
#include "client/login/login_scene.h"
#include "engine/audio/audio.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/scene/input.h"
#include "engine/ui/text_field.h"
#include "proto/session.pb.h"

namespace morvex {
namespace {

using engine::director;
using engine::Vec2;
using testing::ElementsAre;
using testkit::GameDriver;

void enterAsNewPlayer(GameDriver& driver) {
    testkit::logInByTaps(driver, "newcomer");
    driver.tap("Button_4");
    driver.waitForWidget("Label_text1");
}

void openRoleCreation(GameDriver& driver) {
    enterAsNewPlayer(driver);
    // Jumps over the story, which enterAsNewPlayer has only just begun, so the later checks do not
    // depend on how long its text runs.
    loginScene().gotoCreateRole();
    driver.wait(0.3);
}

engine::Node& pedestalOf(const GameDriver& driver, const std::string& general) {
    // A turn moves the pedestals, so a place on the screen does not tell who stands there; the
    // name on the label does. Its parent is the node that moves, scales and darkens.
    for (engine::Node* label : driver.findAll("Label_general")) {
        if (label->shownText() == general) return *label->parent();
    }
    throw engine::Error("no pedestal carries " + general);
}

TEST(NewPlayer, GoesByTapsToALordWhomTheNextStartLogsIn) {
    GameDriver driver;
    testkit::playNewPlayerRoad(driver, "newcomer", "常山小将");
    EXPECT_EQ(game().role->name, "常山小将");
    EXPECT_EQ(game().role->figure, 1004);
    EXPECT_FALSE(director().spriteFrames().hasSheet("GUI/UI_Name0.plist"));
    EXPECT_FALSE(director().textures().holds("login/stage.png"));
    // Kept for after the restart, to show that the log-in finds this same lord and does not make
    // another.
    const auto id = game().role->id;

    driver.restartClient();
    testkit::logInByTaps(driver, "newcomer");
    driver.tap("Button_4");
    driver.waitForMainScene();
    EXPECT_EQ(game().role->id, id);
}

TEST(StoryText, TheOpeningWaitsForATapAndTheBridgeForNone) {
    GameDriver driver;
    enterAsNewPlayer(driver);
    const auto height = [&] { return driver.find("Label_text1").position().y; };
    driver.wait(3.5);
    // The text is still moving here, hence the tolerance; after the tap and five more seconds it
    // must stand at exactly 360.
    EXPECT_NEAR(height(), 185, 2);
    driver.tapAt({100, 100});
    driver.wait(5);
    EXPECT_EQ(height(), 360);
    driver.screenshot("story_opening");

    loginScene().gotoFirstPlotScene();
    driver.wait(7);
    driver.tapAt({100, 100});
    EXPECT_FALSE(driver.tryFind("Label_text1"));
    driver.wait(0.2);

    loginScene().gotoSecondPlotScene();
    driver.screenshot("story_bridge");
    // This tap must not shorten the bridge: after 3.9 seconds its text is still the view, and 0.1
    // more brings the creation.
    driver.tapAt({100, 100});
    driver.wait(3.9);
    EXPECT_EQ(game().viewName, "TextPanel");
    driver.wait(0.1);
    EXPECT_EQ(game().viewName, "CreateLayer");
}

TEST(RoleCreation, ADragOfMoreThanHalfATurnBringsTheNextGeneral) {
    GameDriver driver;
    openRoleCreation(driver);
    driver.screenshot("create_role");
    // The upright columns set their punctuation upright, and none begins with a mark.
    EXPECT_TRUE(driver.shows("︑"));
    for (const char* flat : {"、", "，"}) EXPECT_FALSE(driver.shows(flat)) << flat;
    struct Case {
        double dx;
        const char *centre, *left, *right, *voice, *line;
    };
    // The rows build on one another, each turning what the last one left. A whole turn is 225
    // wide, so 112.5 is exactly half and falls back, while 113 moves on. 400 still counts as one
    // step: with 赵云 in the centre it brings 小乔 from his left, not 孙策.
    for (const Case& turn : {
             Case{0, "孙策", "赵云", "小乔", "1004", "坦\n克"},
             Case{112.5, "孙策", "赵云", "小乔", "1004", "坦\n克"},
             Case{113, "赵云", "小乔", "孙策", "1018", "战\n士"},
             Case{400, "小乔", "孙策", "赵云", "1011", "法\n师"},
             Case{225, "孙策", "赵云", "小乔", "1004", "坦\n克"},
             Case{-113, "小乔", "孙策", "赵云", "1011", "法\n师"},
         }) {
        SCOPED_TRACE(turn.dx);
        driver.drag({600, 400}, {600 + turn.dx, 300}, 0.1);
        EXPECT_EQ(pedestalOf(driver, turn.centre).position(), (Vec2{640, 30}));
        EXPECT_EQ(pedestalOf(driver, turn.centre).scale().x, 1);
        EXPECT_EQ(pedestalOf(driver, turn.left).position(), (Vec2{401.5, 253.5}));
        EXPECT_EQ(pedestalOf(driver, turn.right).position(), (Vec2{878.5, 253.5}));
        EXPECT_EQ(pedestalOf(driver, turn.right).color(), (engine::Color{204, 204, 204}));
        EXPECT_THAT(director().audio().recentEffects(), ElementsAre(testing::HasSubstr(turn.voice)));
        EXPECT_TRUE(driver.shows(turn.line));
    }
    driver.screenshot("create_role_turned");
}

TEST(RoleCreation, ThePedestalsFollowTheFingerWhileItIsInside) {
    GameDriver driver;
    openRoleCreation(driver);
    const engine::Node &first = pedestalOf(driver, "孙策"), &left = pedestalOf(driver, "赵云"),
                       &right = pedestalOf(driver, "小乔");
    engine::Input& finger = director().input();
    finger.touchBegan({600, 400});
    finger.touchMoved({712.5, 400});
    // Here the finger has left the area that is followed, so the half turn of 112.5 stays. The
    // first pedestal is midway between the centre and the right place: x = (640 + 878.5) / 2 =
    // 759.25, y = (30 + 253.5) / 2 = 141.75.
    finger.touchMoved({900, 800});
    EXPECT_EQ(first.position(), (Vec2{759.25, 141.75}));
    EXPECT_DOUBLE_EQ(first.scale().x, 0.75);
    EXPECT_DOUBLE_EQ(left.scale().x, 0.5 / 0.75);
    EXPECT_EQ(right.position(), (Vec2{640, 253.5}));
    EXPECT_THAT((std::array{first.zOrder(), left.zOrder(), right.zOrder()}), ElementsAre(3, 2, 1));

    // Lying 300 to the left of the start, this is more than a whole turn of 225, yet the right
    // pedestal stops in the centre.
    finger.touchMoved({300, 400});
    EXPECT_EQ(right.position(), (Vec2{640, 30}));
    EXPECT_THAT((std::array{first.zOrder(), left.zOrder(), right.zOrder()}), ElementsAre(3, 1, 2));
    // A cancelled touch keeps the general it had reached but adds no voice: 小乔's would be 1011.
    finger.touchCancelled();
    EXPECT_TRUE(driver.shows("法\n师"));
    EXPECT_THAT(director().audio().recentEffects(), ElementsAre("music/sound/1004.ogg"));
}

TEST(RoleCreation, TheServerDrawsAndJudgesTheName) {
    GameDriver driver;
    openRoleCreation(driver);
    const auto name = [&] { return driver.find<engine::TextField>("labelName").text(); };
    protocol::RandomRoleNameResponse drawn;
    // Eleven characters, one more than the field keeps, so the last is cut off. The second draw
    // fails and must leave this name standing.
    drawn.set_name("一二三四五六七八九十百");
    driver.server().scriptReply(drawn);
    driver.server().script("RandomRoleName", {.errorCode = "ROLE_CREATE_FAIELD"});
    driver.tap("Button_random");
    driver.tap("Button_random");
    driver.waitForText("角色创建失败");
    EXPECT_EQ(name(), "一二三四五六七八九十");
    driver.wait(1.1);

    driver.drag({600, 400}, {800, 400});
    driver.type("labelName", "");
    driver.tap("Button_create");
    driver.waitForText("角色名");
    driver.wait(1.3);
    // The empty name is sent as it is, so the refusal is the server's. Figure 1018 belongs to 赵云,
    // whom the drag of 200 brought to the centre.
    const protocol::RoleCreateRequest request = driver.server().requestsOf<protocol::RoleCreateRequest>().at(0);
    EXPECT_EQ(std::tuple(request.passport(), request.name(), request.figure()), std::tuple("newcomer", "", 1018));

    driver.server().script("RoleCreate", {.errorCode = "ROLE_NOT_CREATED"});
    driver.tap("Button_create");
    driver.waitForWidget("Label_text1");
}

TEST(RoleCreation, ARefusedLogInOnReconnectionLeadsBackToTheLogInInsteadOfADeadCreation) {
    GameDriver driver;
    openRoleCreation(driver);
    driver.server().script("Login", {.errorCode = "SYSTEM_ERROR"});
    driver.server().cutConnections();
    driver.wait(80);
    driver.tap("Button_create");
    driver.waitForText("登录session过期");
    driver.tapText("确定");
    driver.wait(1);
    EXPECT_EQ(driver.scene().className(), "LoginScene");
    EXPECT_FALSE(game().role);
    // The log-in form, not the creation that no connection holds any longer.
    EXPECT_FALSE(driver.tryFind("Button_create"));
    driver.waitForWidget("InputBox_account");
}

}  // namespace
}  // namespace morvex
