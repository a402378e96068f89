/*
 * Takes the client through its start, from the version check and a downloaded package to the
 * log-in scene, and through the ways in which that can fail. The tests run the game with
 * GameDriver and restart the client to see what one run leaves for the next, above all the channel
 * and the updatePath in the storage. Packages are built in memory and have to be on offer before
 * the run that should find them. The last test leaves the start aside and posts a form to a small
 * web peer.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/net/http.h"
#include "client/scene.h"
#include "client/views.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/io/file_utils.h"
#include "engine/io/storage.h"
#include "engine/ui/loading_bar.h"
#include "tests/support/game_driver.h"
#include "tests/support/package.h"
#include "tests/support/paths.h"
#include "tests/support/web_peer.h"

namespace morvex {
namespace {

using engine::director;
using testing::ElementsAre;
using testing::HasSubstr;
using testkit::GameDriver;
using testkit::zipOf;

// Opens the storage file anew instead of asking the running game, so it gives what the next run
// would find.
std::string stored(const char* key) {
    return engine::Storage(director().files().writableFolder() / "storage").getString(key);
}

TEST(StartUp, ChecksTheVersionLoadsTheSheetsAndEntersTheLogInScene) {
    GameDriver driver;
    EXPECT_EQ(stored("channel"), "qj");
    // The marker's place as a share of the bar's width, which holds whatever size the bar is drawn
    // in.
    const auto markerShare = [&] {
        return driver.find("barGaf").position().x / driver.find<engine::LoadingBar>().contentSize().width;
    };
    driver.wait(1.95);
    EXPECT_TRUE(driver.shows("版本检测中...请耐心等待"));
    EXPECT_DOUBLE_EQ(markerShare(), 0.03);

    // The version check takes about two seconds: its text is there at 1.95, and the loading shows
    // within the next 0.2.
    driver.waitForText("loading....(16.7%)", 0.2);
    driver.waitForText("loading....(50.0%)");
    // The marker stands just short of the loaded share, at 0.49 for 50%.
    EXPECT_DOUBLE_EQ(markerShare(), 0.49);
    driver.screenshot("update");

    driver.startUp();
    EXPECT_EQ(&driver.scene(), scene().loginScene.get());
    EXPECT_TRUE(director().spriteFrames().hasSheet("GUI/UI_PUB~11.plist"));
    EXPECT_EQ(cfg().general.at(1018).name, "赵云");
    EXPECT_EQ(stored("updatePath"), "");
}

TEST(StartUp, TheSeedIsTheClocksLastSixDigitsBackwards) {
    const testkit::TempFolder folder;
    // Built without GameDriver, because the test has to supply the clock itself.
    const Client client({.dataDir = folder.path(), .logFile = folder.path() / "log"}, [] { return 1'700'123'000; });
    director().files().addSearchPath(testkit::packDir());
    game().init();
    // The last six digits of 1700123000 are 123000, which read backwards give 000321, so 321. An
    // equal first draw shows the equal seed.
    EXPECT_EQ(director().random().uniform(), engine::Random(321).uniform());
}

TEST(StartUp, ADownloadedPackageComesFirstInThisRunAndTheNext) {
    GameDriver driver;
    driver.offerPackage(
        zipOf({{"package/res/cfg/cfg_positions.json", "{}"}, {"package/settings.json", R"({"channel": "web"})"}}));
    driver.startUp();
    // The package's table is an empty object, so empty positions show that its file was taken
    // before the installed one.
    EXPECT_TRUE(cfg().positions.empty());
    EXPECT_EQ(CHANNEL(), "web");
    EXPECT_EQ(stored("channel"), "web");
    const std::string updatePath = stored("updatePath");

    // The installation's channel changes between the runs. The second run has to follow it,
    // although the tables still come from the package.
    driver.settings().channel = "flag";
    driver.restartClient();
    driver.startUp();
    EXPECT_TRUE(cfg().positions.empty());
    EXPECT_EQ(CHANNEL(), "flag");
    EXPECT_EQ(stored("updatePath"), updatePath) << "it was downloaded again";
}

TEST(StartUp, APackageThatDoesNotLoadGivesWayToTheInstallationBeforeIt) {
    GameDriver driver;
    driver.offerPackage("no archive");
    driver.wait(5);
    EXPECT_TRUE(driver.shows("解压新资源包出错"));

    const std::string good = zipOf({{"package/res/cfg/cfg_positions.json", "{}"}});
    // A working package is installed first, so that the broken ones below have something to fall
    // back to.
    driver.offerPackage(good);
    driver.restartClient();
    driver.startUp();
    const std::string goodFolder = stored("updatePath");
    // A table, the descriptor file and an image each break the loading in a place of their own.
    for (const std::string file : {"res/cfg/cfg_general.json", "protocol/protocol.pb", "res/GUI/UI_Name0.png"}) {
        SCOPED_TRACE(file);
        driver.offerPackage(zipOf({{"package/res/cfg/cfg_positions.json", "{}"}, {"package/" + file, "[broken"}}));
        driver.restartClient();
        driver.waitForText("新资源包无法加载，已恢复为之前的版本", 8);
        // Exactly one fault is expected, and it has to name the file that broke.
        EXPECT_THAT(driver.takeFaults(), ElementsAre(HasSubstr(std::filesystem::path(file).filename().string())));
        if (file.ends_with(".png")) driver.screenshot("update_fallen_back");
        driver.startUp();
        // The broken package holds the same empty positions as the good one, so the folder is what
        // tells the two apart.
        EXPECT_EQ(stored("updatePath"), goodFolder);
        EXPECT_TRUE(cfg().positions.empty());
        EXPECT_THAT(driver.log(), HasSubstr("does not load; back to the installation before it"));

        // The same package is still on offer, so this run shows that the client remembers not to
        // take it again.
        driver.restartClient();
        driver.startUp();
        EXPECT_EQ(stored("updatePath"), goodFolder) << "the package that did not load came again";
    }
}

TEST(StartUp, ABrokenDescriptorFileOfThePlayersOwnIsReportedAndTheGamePlaysOnWithoutIt) {
    GameDriver driver;
    // The player's own file has to lie in the writable folder before the restart, because it is
    // read at the start.
    const std::filesystem::path own = director().files().writableFolder() / "protocol/protocol.pb";
    std::filesystem::create_directories(own.parent_path());
    engine::writeFile(own, "[broken");
    driver.restartClient();
    driver.waitForText("自备的协议描述文件无法读取，已改用游戏自带的协议", 8);
    EXPECT_THAT(driver.log(), HasSubstr("protocol.pb: not a valid descriptor file"));
    driver.wait(1);
    driver.screenshot("startup_own_descriptor_broken");
    driver.tapText("确定");
    // After the alert the log-in has to work with the game's own protocol.
    driver.logInAs("newcomer");
    EXPECT_EQ(game().role->name, "newcomer");
}

TEST(StartUp, WithoutTheAccountServerThePlayerMayOnlyLeave) {
    GameDriver driver({.channel = "web"});
    // Stopped before the version check gets through, so the client meets the failure during its
    // start.
    driver.stopServer();
    driver.waitForText("网络连接错误,是否关闭游戏？");
    driver.screenshot("update_network_error");
    const engine::Vec2 ok = driver.find("Button_left").worldBounds().center();
    // A press that moves 61 away before it is let go must not count as a tap, or the game would
    // end here.
    driver.drag(ok, ok + engine::Vec2{61, 0});
    driver.tapText("取消");
    driver.startServer();
    // With the server back, ten seconds pass to show that the client neither goes on by itself nor
    // takes the alert away.
    driver.wait(10);
    EXPECT_FALSE(director().hasEnded());
    EXPECT_TRUE(driver.shows("网络连接错误"));

    // The back key asks a question of its own, and confirming that one does end the game.
    driver.pressBack();
    EXPECT_TRUE(driver.shows("是否退出游戏？"));
    driver.tapText("确定");
    EXPECT_TRUE(director().hasEnded());
}

TEST(Http, PostsAFormAndCallsExactlyOneCallback) {
    const testkit::TempFolder folder;
    const Client client({.dataDir = folder.path(), .logFile = folder.path() / "log"});
    testkit::WebPeer web;
    // Both callbacks append to one string, so a second call would show as a longer text and a
    // missing one as an empty text. The string is local, so they have to run inside serve.
    const auto post = [&](const std::string& body, int status) {
        std::string outcome;
        web.answer("/in", body, status);
        http::post(
            game(), web.url("/in"), {{"name", "a&b=c+d 云"}, {"n", 7}},
            [&](const AccountReply& reply) { outcome += "ok " + reply.username; },
            [&](const http::Failure& failure) {
                outcome += "error " + failure.error;
                // The failure itself keeps the reply's body, but its summary must not repeat it.
                EXPECT_THAT(failure.summary(), testing::Not(HasSubstr("secret")));
            });
        web.serve(director().http());
        return outcome;
    };
    EXPECT_EQ(post(R"({"username": "u"})", 200), "ok u");
    EXPECT_EQ(post(R"({"error": "secret"})", 500), R"(error {"error": "secret"})");
    // A status of 200 is not enough: a body that cannot be read as the expected reply counts as a
    // failure.
    EXPECT_EQ(post("secret", 200), "error secret");
    // In the values & = and + become %26, %3D and %2B, a space becomes +, and 云 its three UTF-8
    // bytes. Each pair ends with &, the last one too.
    EXPECT_THAT(web.requests().back(), testing::EndsWith("\r\n\r\nname=a%26b%3Dc%2Bd+%E4%BA%91&n=7&"));
}

}  // namespace
}  // namespace morvex
