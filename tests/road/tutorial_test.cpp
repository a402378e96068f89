#include "tests/support/tutorial.h"

#include <gmock/gmock.h>

#include <set>

#include "client/base/cfg.h"
#include "client/base/globals.h"
#include "client/game.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/guide/user_guide.h"
#include "client/logic/guide/user_guide_layer.h"
#include "client/logic/guide/user_tip_layer.h"
#include "client/screens.h"
#include "client/views.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "localserver/game/context.h"
#include "tests/support/campaign_driver.h"
#include "tests/support/lord_digest.h"

namespace morvex {
namespace {

/// The lower part of the guide's box, which its board fills.
constexpr double kGuideBoardHeight = 150;
constexpr engine::Rect kWindow{{0, 0}, {1280, 720}};
constexpr char kPupil[] = "pupil";

/// The board of the pointing overlay in front lies whole in the window and off the spot that it points at; the
/// narrator's line, which is not wrapped, fits the window.
void expectBoardClearOfSpot(testkit::GameDriver& driver, int stepId) {
    if (const auto* tip = driver.tryFind<UserTipLayer>()) {
        for (const engine::Label* line : driver.findAll<engine::Label>()) {
            if (!line->isInside(*tip)) continue;
            const engine::Rect bounds = line->worldBounds();
            EXPECT_EQ(kWindow.intersection(bounds), bounds) << stepId;
        }
    }
    const auto* pointer = driver.tryFind<UserGuideLayer>();
    if (!pointer) return;
    for (const engine::ImageView* box : driver.findAll<engine::ImageView>()) {
        if (box->image() != "guide/dialog.png") continue;
        const engine::Rect board = box->worldBounds();
        const engine::Rect lower{board.origin, {board.size.width, kGuideBoardHeight}};
        EXPECT_FALSE(lower.contains(pointer->spot())) << stepId;
        EXPECT_EQ(kWindow.intersection(board), board) << stepId;
    }
}

/// What the lord did by himself between two guides, as the server ends it: his level, and what the change sets.
void livesOnTo(testkit::GameDriver& driver, int level, const std::function<void(localserver::Context&)>& more = {}) {
    driver.server().edit(kPupil, [&](localserver::Context& context) {
        context.role().set_level(level);
        context.role().set_exp(0);
        if (more) more(context);
    });
    const auto before = game().role;
    driver.server().pushNow();
    driver.waitUntil("the push", [&] { return game().role != before; });
    driver.waitForText("点击任意处继续");
    driver.tapAt(testkit::kEmptyCorner);
    driver.wait(0.5);
}

void expectSameLord(testkit::GameDriver& driver) {
    EXPECT_EQ(testkit::digestOf(*game().role), testkit::serverDigestOf(driver, kPupil));
}

void expectStrongestArmed(testkit::GameDriver& driver) {
    expectSameLord(driver);
    const auto generals = game().role->getAllGenerals();
    const General& strongest = **std::ranges::max_element(generals, {}, &General::power);
    ASSERT_GT(strongest.equip_weapon, 0);
    EXPECT_TRUE(cfg().equip.at(strongest.equip_weapon).fitsType(cfg().general.at(strongest.cfgGeneralId).type));
}

TEST(TutorialTest, APlayerWhoOnlyTapsWhereItPointsWinsTheFirstStages) {
    testkit::GameDriver driver;
    std::set<int> obeyed;
    testkit::playTutorial(driver, "pupil", [&](int stepId) {
        if (!obeyed.insert(stepId).second) return;
        driver.screenshot(fmt::format("guide_{}", stepId));
        // On the campaign's page, the narrator's board hides none of the stages.
        if (game().viewName != "CampList") return;
        for (const engine::ImageView* box : driver.findAll<engine::ImageView>()) {
            if (box->image() != "guide/dialog.png") continue;
            const engine::Rect board = box->worldBounds();
            const engine::Rect lower{board.origin, {board.size.width, kGuideBoardHeight}};
            for (const engine::Button* stage : driver.findAll<engine::Button>()) {
                if (!stage->name().starts_with("Button_1001")) continue;
                EXPECT_FALSE(lower.intersects(stage->worldBounds())) << stepId << " " << stage->name();
            }
        }
    });
    driver.wait(1);

    EXPECT_THAT(obeyed, testing::IsSupersetOf({101, 201, 301, 401, 501, 502, 503, 504, 505, 506, 507, 701, 801, 902,
                                               1001, 1304, 1404, 1501, 2302}));
    EXPECT_TRUE(game().role->findCampRecord(100101) && game().role->findCampRecord(100102));
    EXPECT_THAT(driver.server().lord("pupil").finishguide(), testing::EndsWith(";15;23"));
    EXPECT_FALSE(globals().globalInUserGuide);
}

TEST(TutorialTest, EachScreenIsShownToTheLordWhenHeFirstReachesIt) {
    testkit::CampaignDriver driver;
    std::set<int> obeyed;
    const auto look = [&](int stepId) {
        if (stepId < 1100 || !obeyed.insert(stepId).second) return;
        driver.screenshot(fmt::format("guide_{}", stepId));
        expectBoardClearOfSpot(driver, stepId);
        // The step after the equip button: the reply has come, and his best general wears the weapon that fits him.
        if (stepId == 2702) expectStrongestArmed(driver);
        if (stepId == 2303) {
            expectSameLord(driver);
            EXPECT_THAT(driver.server().lord(kPupil).services().claimedtasks(), testing::Contains(1001));
        }
    };
    const auto follow = [&](int guideId) {
        testkit::followGuideUntil(
            driver, fmt::format("the end of guide {}", guideId), [&] { return screens::checkGuideHasFinish(guideId); },
            look);
        driver.wait(1);
    };

    // From the first battle to the fourth stage, past the recruit platform and the generals' equipment, and on to the
    // rewards of the tasks.
    testkit::playTutorial(driver, kPupil, look);
    driver.waitUntil("the city", [] { return game().viewName == "HUDLayer"; });
    expectSameLord(driver);
    EXPECT_EQ(driver.server().lord(kPupil).recruit().challengecount(), 1);
    EXPECT_TRUE(game().role->findCampRecord(100104) && game().role->findGeneralByCfgId(1002));

    // The arena opens at level 10: he is shown his defence team, and saves it as the guide tells him.
    livesOnTo(driver, 10);
    follow(18);
    EXPECT_EQ(game().viewName, "UIFormation");
    driver.tap("Button_start");
    driver.waitUntil("the saved team", [&] { return !driver.tryFind<UIFormation>(); });
    expectSameLord(driver);
    driver.tap("Button_close");

    // He wins the next stages by himself; the ninth opens the smithy, and the skills.
    livesOnTo(driver, 12, [](localserver::Context& context) {
        for (int stage = 100105; stage <= 100108; ++stage) {
            protocol::CampData& record = *context.role().add_campdata();
            record.set_id(stage);
            record.set_mapid(context.cfg.camp.at(stage).mapId);
            record.set_star(3);
            record.set_leftcount(context.cfg.camp.at(stage).dailyFights());
        }
        for (protocol::GeneralData& unit : *context.role().mutable_generalsdata()) unit.set_level(12);
    });
    driver.tap("Panel_building_11");
    driver.waitForReply();
    driver.tap("Button_100109");
    driver.setOut();
    driver.fightToTheEnd();
    follow(17);
    EXPECT_EQ(driver.server().lord(kPupil).role().unseallevel(0), 1);
    expectSameLord(driver);
    // Back in the city, he is shown the collection book.
    follow(25);
    EXPECT_EQ(game().viewName, "HUDLayer");

    // The shop at 15.
    livesOnTo(driver, 15);
    follow(24);
    EXPECT_EQ(game().viewName, "ShopPanel");
    driver.tap("Button_close");

    // The world map at 20, which a lord without a guild may enter too.
    livesOnTo(driver, 20);
    follow(22);
    EXPECT_EQ(game().viewName, "WorldMapLayer");
    EXPECT_EQ(game().role->gangId, 0);
    driver.tap("Button_close");
    driver.waitUntil("the city", [] { return screens::shown().hud && game().viewName == "HUDLayer"; });

    // The guild at 25, the ten-kill gauntlet at 30 and the challenge ring at 40.
    livesOnTo(driver, 25);
    follow(19);
    EXPECT_EQ(game().viewName, "GangApplicationPanel");
    driver.tap("Button_close");
    livesOnTo(driver, 30);
    follow(20);
    livesOnTo(driver, 35);
    follow(26);
    EXPECT_EQ(game().viewName, "GeneralWYMJPanel");
    driver.tap("Button_back_0");
    livesOnTo(driver, 40);
    follow(21);

    EXPECT_EQ(game().viewName, "HUDLayer");
    EXPECT_THAT(obeyed,
                testing::IsSupersetOf({1106, 1204, 1205, 2702, 2704, 1304, 1404, 1502, 1604, 1704, 1807, 1902,
                                       2003, 2103, 2201, 2202, 2302, 2304, 2401, 2402, 2502, 2503, 2602, 2603}));
    EXPECT_THAT(driver.server().lord(kPupil).finishguide(), testing::EndsWith(";21"));
    EXPECT_FALSE(globals().globalInUserGuide);
}

TEST(TutorialTest, APlayerWhoLeavesHalfWayIsTakenUpAgainInTheCity) {
    testkit::GameDriver driver;
    driver.logInAs("pupil", testkit::Tutorial::Ahead);
    for (const int stage : {100101, 100102}) {
        testkit::followGuideUntil(driver, "the picker", [] { return game().viewName == "UIFormation"; });
        driver.restartClient();
        driver.logInAs("pupil");
        EXPECT_TRUE(screens::shown().map->btnCamp->hitTest(driver.find<UserGuideLayer>().spot()));
        testkit::followGuideUntil(driver, "the victory", [&] { return game().role->findCampRecord(stage) != nullptr; });
    }
}

TEST(TutorialTest, ALordWhoLeavesBetweenTwoGuidesIsLedOnByTheNext) {
    testkit::GameDriver driver;
    driver.logInAs(kPupil, testkit::Tutorial::Ahead);
    std::set<int> obeyed;
    const auto note = [&](int stepId) { obeyed.insert(stepId); };
    // He leaves at the result card of each stage won, before the guide that the win calls for has begun.
    const std::pair<int, int> comebacks[] = {{100101, 801}, {100102, 1001}, {100103, 1401}, {100104, 1501}};
    for (const auto& [stage, next] : comebacks) {
        testkit::followGuideUntil(
            driver, fmt::format("the victory at {}", stage),
            [&] { return game().role->findCampRecord(stage) != nullptr; }, note);
        driver.restartClient();
        driver.logInAs(kPupil);
        driver.waitUntil("the guide", [] { return userGuide().currentStep() != nullptr; });
        EXPECT_EQ(userGuide().currentStep()->id, next);
        driver.wait(0.5);
        driver.screenshot(fmt::format("guide_comeback_{}", stage));
    }
    testkit::followGuideUntil(
        driver, "the tasks' rewards", [] { return screens::checkGuideHasFinish(23); }, note);
    // In the city he is shown the campaign building, the recruit platform, the task board.
    EXPECT_THAT(obeyed, testing::IsSupersetOf(
                            {801, 901, 902, 1001, 1102, 1106, 1205, 2704, 1302, 1401, 1402, 1501, 2301, 2302, 2304}));
    EXPECT_THAT(driver.server().lord(kPupil).finishguide(), testing::EndsWith(";15;23"));
    expectSameLord(driver);
}

}  // namespace
}  // namespace morvex
