/*
 * Covers the way from the title page to a game server: registering, logging in by form or by
 * channel, choosing a server and reopening the title page. Most tests drive real widgets against a
 * local account server and script a single reply where they need a failure. They then compare the
 * visible texts, the log, the session and the stored file, so a refused log-in must show its tip
 * and leave nothing behind. Restarting the client within a test shows what was remembered.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/login/login_scene.h"
#include "client/native_entry.h"
#include "engine/graphics/texture_cache.h"
#include "engine/io/file_utils.h"
#include "engine/io/http_client.h"
#include "engine/io/storage.h"
#include "engine/scene/input.h"
#include "engine/ui/image_view.h"
#include "tests/support/new_player.h"

namespace morvex {
namespace {

using engine::director;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testkit::GameDriver;

const Settings kPlain{.channel = "web"};

// Reads the file as it lies on disk, so the tests see the stored form of a value and not what the
// storage would return for it.
std::string storageFile() {
    return engine::readFile(director().files().writableFolder() / "storage");
}

// The newest tip has to be the last visible text, so at least one text must be showing. The wait
// at the end keeps this tip from being taken for the next one.
void expectTip(GameDriver& driver, const std::string& text) {
    driver.step(2);
    const std::vector<std::string> texts = driver.visibleTexts();
    EXPECT_EQ(texts.back(), text);
    driver.wait(1.1);
}

void logIn(GameDriver& driver, const std::string& name, const std::string& password) {
    driver.type("InputBox_passport", name);
    driver.type("InputBox_password", password);
    driver.tap("Button_login");
}

// The form must already be open: the button that opens it has the same name as the one that sends
// it.
void regist(GameDriver& driver, const std::array<const char*, 4>& typed) {
    const std::array fields = {"InputBox_passport", "InputBox_psd", "InputBox_psd_confirm", "InputBox_mail"};
    for (size_t i = 0; i < fields.size(); ++i) driver.type(fields[i], typed[i]);
    driver.tap("Button_regist");
}

void openRegistration(GameDriver& driver) {
    driver.startUp();
    driver.tap("Button_regist");
    driver.wait(0.3);
}

TEST(AccountForm, RegistersAndRemembersThePasswordOnlyEncrypted) {
    GameDriver driver(kPlain);
    driver.accounts().regist("taken", "other");
    openRegistration(driver);
    const std::string storedBefore = storageFile();
    // Each row mends the fault tipped in the row before, which pins the order of the checks: name,
    // password, confirmation, mail, then the server's own refusal. The first row has several
    // faults and must report the name. "Peach" shows that the confirmation is case-sensitive.
    const std::pair<std::array<const char*, 4>, const char*> refusals[] = {
        {{"", "", "x", "x"}, "请输入账号"},
        {{"liubei", "", "x", "x"}, "请输入密码"},
        {{"liubei", "peach", "", "x"}, "两次输入密码不一致"},
        {{"liubei", "peach", "Peach", "x"}, "两次输入密码不一致"},
        {{"liubei", "peach", "peach", "a-b@shu.cn"}, "邮箱格式不对"},
        {{"taken", "peach", "peach", "liu@shu.cn"}, "账户已经存在"},
    };
    for (const auto& [typed, tip] : refusals) {
        regist(driver, typed);
        expectTip(driver, tip);
    }
    driver.screenshot("login_regist");
    EXPECT_FALSE(driver.shows("peach"));
    // The scripted reply answers only the next request, so the registration further down reaches
    // the account server again. An error the client does not know gives the general tip.
    driver.web().script("/morvex/regist", R"({"success": false, "error": "no"})");
    driver.tap("Button_regist");
    expectTip(driver, "输入数据不合法");
    EXPECT_EQ(storageFile(), storedBefore);

    regist(driver, {"liubei", "peach", "peach", "liu@shu.cn"});
    expectTip(driver, "注册成功");
    EXPECT_EQ(game().viewName, "ServerListLayer");
    EXPECT_TRUE(driver.accounts().hasSession("liubei", game().sessionId));
    // Neither the password nor the session may be readable in the file or the log. Joining both
    // texts lets one check cover them.
    EXPECT_THAT(storageFile() + driver.log(),
                testing::AllOf(Not(HasSubstr("peach")), Not(HasSubstr(game().sessionId))));

    driver.restartClient();
    driver.startUp();
    driver.wait(3);
    driver.screenshot("login_form");
    EXPECT_FALSE(driver.shows("peach"));
    // Nothing is typed after the restart, so this log-in works only if the name and the password
    // were both restored from the storage.
    driver.tap("Button_login");
    driver.waitForWidget("Button_4", 0.1);
}

TEST(AccountForm, ARegistrationIsRememberedEvenWhenItsLogInFails) {
    GameDriver driver(kPlain);
    openRegistration(driver);
    // Only the log-in that follows is made to fail. The registration itself succeeds, which is why
    // the name must be stored.
    driver.web().script("/morvex/login", R"({"success": false})");
    regist(driver, {"liubei", "peach", "peach", "liu@shu.cn"});
    expectTip(driver, "登陆发生未知错误");
    EXPECT_FALSE(driver.tryFind("InputBox_mail"));
    EXPECT_EQ(director().storage().getString("userName"), "liubei");

    openRegistration(driver);
    // A failed request with status 500 is looked for in the log, unlike the refusal above, which
    // has a tip.
    driver.web().script("/morvex/login", "", 500);
    regist(driver, {"guanyu", "peach", "peach", "guan@shu.cn"});
    driver.step(2);
    EXPECT_THAT(driver.log(), HasSubstr("注册并登陆 error: "));
}

TEST(AccountForm, EveryFailureLeavesTheFormUsableAndTheStorageUnchanged) {
    GameDriver driver(kPlain);
    driver.accounts().regist("liubei", "peach");
    driver.startUp();
    const std::string storedBefore = storageFile();
    // A single space passes as a name: with an empty password it gets as far as the password
    // check, and with a password as far as the account lookup.
    const std::array<const char*, 3> refusals[] = {{"", "peach", "请输入账号"},
                                                   {" ", "", "请输入密码"},
                                                   {" ", "peach", "账户未注册"},
                                                   {"liubei", "plum", "密码错误"}};
    for (const auto& [name, password, tip] : refusals) {
        logIn(driver, name, password);
        expectTip(driver, tip);
    }
    EXPECT_THAT(driver.log(), HasSubstr("error: password wrong"));
    // The JSON escape turns into a real line break in the error text. The log must write it as a
    // backslash and an n, so the reply cannot begin a log line of its own.
    driver.web().script("/morvex/login", R"({"success": false, "error": "no\nCLIENT ERROR: forged"})");
    logIn(driver, "liubei", "peach");
    expectTip(driver, "发生未知错误");
    EXPECT_THAT(driver.log(), AllOf(HasSubstr("error: no\\nCLIENT ERROR: forged\n"), Not(HasSubstr("\nCLIENT ERROR"))));

    // Here success is a string and not a boolean, which must not count as a log-in.
    driver.web().script("/morvex/login", R"({"success": "true", "session_id": "s3cret", "username": "liubei"})");
    logIn(driver, "liubei", "peach");
    expectTip(driver, "发生未知错误");

    // A body that is not JSON, a 503 with a valid body and a stopped server must each leave the
    // visible texts as they are now and put nothing of the reply in the log.
    const std::vector<std::string> form = driver.visibleTexts();
    driver.web().script("/morvex/login", "<html>s3cret");
    driver.tap("Button_login");
    driver.web().script("/morvex/login", R"({"success": true, "session_id": "s3cret"})", 503);
    driver.tap("Button_login");
    driver.stopServer();
    driver.tap("Button_login");
    EXPECT_EQ(driver.visibleTexts(), form);
    EXPECT_THAT(driver.log(), testing::AllOf(HasSubstr("http request error: "), Not(HasSubstr("s3cret"))));
    EXPECT_EQ(storageFile(), storedBefore);
    EXPECT_EQ(game().sessionId, "");

    driver.startServer();
    // The same form, with what was typed before the failures, must log in once the server is back.
    driver.tap("Button_login");
    driver.waitForWidget("Button_4", 0.1);
}

TEST(AccountForm, AReplyThatComesAfterTheFormHasGoneIsDropped) {
    GameDriver driver(kPlain);
    driver.accounts().regist("liubei", "peach");
    driver.startUp();
    driver.type("InputBox_passport", "liubei");
    driver.type("InputBox_password", "peach");
    const engine::Vec2 button = driver.find("Button_login").worldBounds().center();
    // The touch goes straight to the input, so the request is still pending when the form is
    // replaced. The assertion makes sure of that, as the test would prove nothing with a reply
    // already handled.
    director().input().touchBegan(button);
    director().input().touchEnded(button);
    ASSERT_EQ(director().http().pendingCount(), 1);
    loginScene().gotoFirstPlotScene();
    driver.wait(0.5);
    EXPECT_EQ(game().viewName, "TextPanel");
    EXPECT_EQ(game().sessionId, "");
}

TEST(AccountForm, AFieldRisesWhileItHasTheKeyboardAndTheBackKeyAsks) {
    GameDriver driver(kPlain);
    driver.startUp();
    const engine::Node& field = driver.find("InputBox_passport");
    const double rest = field.position().y;
    driver.tap("InputBox_passport");
    driver.wait(0.3);
    // The field rises by 10 while it has the keyboard and returns to its resting place when
    // another field takes over.
    EXPECT_NEAR(field.position().y, rest + 10, 1e-6);
    driver.tap("InputBox_password");
    driver.wait(0.3);
    EXPECT_NEAR(field.position().y, rest, 1e-6);

    driver.pressBack();
    // Two more texts follow the question, so it is the third from the end.
    EXPECT_EQ(driver.visibleTexts().end()[-3], "是否退出游戏");
    driver.tapText("确定");
    EXPECT_TRUE(director().hasEnded());
}

TEST(ChannelLogIn, QjAsksBeforeGivingUpAndIgnoresWhatComesAfterTheForm) {
    GameDriver driver;
    driver.waitForWidget("InputBox_account");
    EXPECT_FALSE(driver.tryFind("Button_login") || driver.tryFind("InputBox_password"));
    driver.screenshot("login_channel");
    driver.tapText("取消");
    // The question comes with a delay: it is absent right after the tap and must show within 0.25
    // s.
    EXPECT_FALSE(driver.shows("是否放弃登录游戏？"));
    driver.waitForText("是否放弃登录游戏？", 0.25);
    driver.tapText("继续登录");

    driver.web().script("/morvex/qjLogin", R"({"success": false, "error": "busy"})");
    driver.type("InputBox_account", "channel-id");
    driver.tapText("登录");
    expectTip(driver, "发生未知错误,请退出游戏重试");
    // Called directly, without a tap on the form, it must still log in after the failed reply.
    qjLogin();
    driver.waitForWidget("Button_4", 0.1);
    const std::string session = game().sessionId;
    driver.tap("Button_4");
    driver.waitForWidget("Label_text1");

    // The form is gone by now, so neither a late success nor a late failure may change the view or
    // the session, or bring the question up.
    qjLogin();
    loginFail();
    driver.wait(0.5);
    EXPECT_EQ(game().viewName, "TextPanel");
    EXPECT_EQ(game().sessionId, session);
    EXPECT_FALSE(driver.shows("是否放弃登录游戏？"));
    EXPECT_THAT(driver.log(), Not(HasSubstr("channel-id")));
}

TEST(ChannelLogIn, YdLogsInByPassportOrOffersToLeave) {
    GameDriver driver({.channel = "yd", .devicePassport = "1380"});
    driver.waitForWidget("Button_4");
    EXPECT_EQ(game().passport, "yd_1380");

    // Without a passport from the device there is nothing to log in with. Cancelling leaves an
    // empty screen, from which the back key must still offer a way out.
    driver.settings().devicePassport = "";
    driver.restartClient();
    driver.waitForText("登录失败,是否关闭游戏？");
    driver.tapText("取消");
    EXPECT_THAT(driver.visibleTexts(), testing::IsEmpty());
    driver.pressBack();
    driver.waitForText("是否退出游戏？", 0.1);
    driver.tapText("确定");
    EXPECT_TRUE(director().hasEnded());
}

TEST(ChannelLogIn, TheAggregatorLogsInOnlyWithWellFormedKeys) {
    GameDriver driver({.channel = "web", .useSdk = true});
    testkit::logInByTaps(driver, "zhangfei");
    EXPECT_TRUE(driver.accounts().hasSession("zhangfei", game().sessionId));
    EXPECT_THAT(driver.log(), Not(HasSubstr("zhangfei")));

    // The client is restarted so that it starts with the changed secret. It must refuse it and
    // show no text at all.
    driver.settings().sdkKeys.appSecret = std::string(32, 'F');
    driver.restartClient();
    driver.startUp();
    driver.wait(1);
    EXPECT_THAT(driver.visibleTexts(), testing::IsEmpty());
    EXPECT_THAT(driver.log(), HasSubstr("init failed"));
}

/// The names on the rows that have the green overlay.
std::vector<std::string> highlightedRows(const GameDriver& driver) {
    std::vector<std::string> names;
    for (engine::Node* overlay : driver.findAll("Panel_selected")) {
        names.push_back(overlay->parent()->find("Label_name").shownText());
    }
    return names;
}

TEST(ServerList, EntersTheChosenServerAndOffersItFirstNextTime) {
    GameDriver driver;
    testkit::logInByTaps(driver, "ab刘关张");
    // The name is cut to four characters, not bytes: these four take 2 + 3 + 3 = 8 bytes in UTF-8.
    EXPECT_EQ(game().shortPassport, "ab刘关");
    EXPECT_EQ(driver.find("Label_passport").shownText(), "ab刘关");
    driver.wait(3);
    driver.screenshot("login_enter_game");
    driver.tap("Panel_choose");
    EXPECT_TRUE(driver.shows("最近登录：无"));
    // With no earlier log-in, the first server is the one preselected.
    EXPECT_THAT(highlightedRows(driver), ElementsAre("一区 桃园结义"));
    driver.tapText("三区 三分天下");
    EXPECT_FALSE(driver.tryFind("ListView_server"));
    driver.tap("Button_4");
    driver.waitForWidget("Label_text1");
    // Gates are counted from 0, so the third server is kGates[2].
    EXPECT_EQ(game().lastServer.port, localserver::kGates[2].port);

    driver.restartClient();
    testkit::logInByTaps(driver, "ab刘关张");
    EXPECT_EQ(driver.find("Label_server_name").shownText(), "三区 三分天下");
    driver.tap("Panel_choose");
    driver.screenshot("login_choose_server");
    EXPECT_TRUE(driver.shows("最近登录：三区 三分天下"));
    EXPECT_THAT(highlightedRows(driver), ElementsAre("三区 三分天下"));
    std::vector<std::string> badges;
    for (engine::Node* row : driver.findAll("Panel_server")) {
        // Joins a row's two images as mark|status, so one list checks both for the rows in order.
        badges.push_back(row->find<engine::ImageView>("Image_mark").image() + "|" +
                         row->find<engine::ImageView>("Image_status").image());
    }
    EXPECT_THAT(badges, ElementsAre("|UI/hot.png", "|UI/smooth.png", "UI/mark1.png|UI/smooth.png"));
}

TEST(ServerList, WithoutServersThereIsNothingToEnter) {
    GameDriver driver({.channel = "yd"});
    driver.web().script("/morvex/loginSdk",
                        R"({"success": true, "session_id": "s", "username": "u", "server_list": []})");
    driver.waitForText("服务器故障");
    // Waits for the tip to go before the taps. Entering without a server must not open a
    // connection, which is checked after four more seconds.
    driver.wait(1.1);
    driver.tap("Button_4");
    driver.wait(4);
    driver.tap("Panel_choose");
    EXPECT_TRUE(driver.shows("最近登录：无"));
    EXPECT_FALSE(driver.tryFind("Panel_server"));
    EXPECT_EQ(driver.server().connectionCount(), 0);
}

TEST(TitlePage, OpenedWithNothingOfItKeptItStandsAsItWouldHaveAtOnce) {
    GameDriver driver(kPlain);
    driver.startUp();
    // Both captures are taken one second after opening, so that anything moving on the page has
    // come equally far.
    const auto opened = [&] {
        loginScene().gotoLogin();
        driver.wait(1);
        EXPECT_EQ(driver.find("Image_title").children().size(), 5) << "the heroes on the cliffs";
        return driver.capture();
    };
    const engine::Image kept = opened();
    // The layer has to go first, since a texture still in use would not be removed. Without the
    // empty cache the second opening would not read the files again.
    loginScene().removeCurLayer();
    director().removeUnusedTextures();
    driver.step();
    ASSERT_FALSE(director().textures().holds("login/title.png"));
    const engine::Image read = opened();
    // The loop below indexes both images by the size of the first, so a difference in size has to
    // stop the test here.
    ASSERT_EQ(read.pixels.size(), kept.pixels.size());
    const auto differs = [](engine::Pixel a, engine::Pixel b) {
        // Allows a summed difference of 3 over the channels: 1 + 1 + 1 passes, 2 + 1 + 1 counts as
        // different.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3;
    };
    size_t differing = 0;
    for (size_t i = 0; i < kept.pixels.size(); ++i) differing += differs(kept.pixels[i], read.pixels[i]);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace morvex
