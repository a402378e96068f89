/*
 * Takes a new account through the client's own screens by taps and typing, up to the main scene.
 * Each stage ends by waiting for something that the next one starts from, mostly the client's
 * current view name, so the stages must run in the order of the last function here.
 */
#include "tests/support/new_player.h"

#include "client/game.h"
#include "client/guide_anchors.h"
#include "engine/ui/text_field.h"

namespace testkit {
namespace {

// With half a second of waiting in each round, this allows at least 200 seconds of game time.
constexpr int kMostTapRounds = 400;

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
    const morvex::GuideAnchors& anchors = morvex::anchors();
    // The battle is over when the view changes. If another view is already shown, no round is
    // played and the wait below decides.
    for (int round = 0; morvex::game().viewName == "BattleGuide"; ++round) {
        if (round == kMostTapRounds) throw engine::Error("the first battle does not end");
        // By position, since the guide's overlay may be in the way of all heads but one.
        for (const auto& head : {anchors.First_Battle_General_Head1, anchors.First_Battle_General_Head2,
                                 anchors.First_Battle_General_Head3}) {
            // An anchor may be unset, and that head is skipped for the round.
            if (head) driver.tapAt(head->worldBounds().center());
        }
        driver.tapAt(engine::kDesignSize.center());
        driver.wait(0.5);
    }
    waitForView(driver, "CreateLayer");
}

void createLord(GameDriver& driver, const std::string& name) {
    auto& field = driver.find<engine::TextField>("labelName");
    // Typing too early would meet an empty field; the wait lets the proposed name come first and
    // the given one go in after it.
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
