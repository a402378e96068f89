#include "tests/support/new_player.h"

#include "client/game.h"
#include "engine/ui/text_field.h"

namespace testkit {
namespace {

constexpr double kLongestBattle = 240;

void waitForView(GameDriver& driver, const std::string& view) {
    driver.waitUntil(view, [&] { return morvex::game().viewName == view; });
}

}  // namespace

void logInByTaps(GameDriver& driver, const std::string& account) {
    driver.waitForWidget("InputBox_account");
    driver.type("InputBox_account", account);
    driver.tapText("登录");
    waitForView(driver, "ServerListLayer");
}

void enterAndReadStory(GameDriver& driver) {
    driver.tap("Button_4");
    waitForView(driver, "TextPanel");
    driver.tapAt(engine::kDesignSize.center());
    driver.tapAt(engine::kDesignSize.center());
}

void playFirstBattle(GameDriver& driver) {
    driver.waitUntil(
        "role creation", [] { return morvex::game().viewName == "CreateLayer"; }, kLongestBattle);
}

void createLord(GameDriver& driver, const std::string& name) {
    auto& field = driver.find<engine::TextField>("labelName");
    driver.waitUntil("a drawn name", [&] { return !field.text().empty(); });
    driver.type("labelName", name);
    driver.tap("Button_create");
    driver.waitForMainScene();
}

void playNewPlayerRoad(GameDriver& driver, const std::string& account, const std::string& lordName) {
    logInByTaps(driver, account);
    enterAndReadStory(driver);
    playFirstBattle(driver);
    createLord(driver, lordName);
}

}  // namespace testkit
