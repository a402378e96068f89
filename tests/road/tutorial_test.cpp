#include "tests/support/tutorial.h"

#include <gmock/gmock.h>

#include <set>

#include "client/game.h"
#include "client/globals.h"
#include "client/logic/guide/user_guide_layer.h"
#include "client/views.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"

namespace morvex {
namespace {

/// The lower part of the guide's box, which its board fills.
constexpr double kGuideBoardHeight = 150;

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

    EXPECT_THAT(obeyed,
                testing::IsSupersetOf({101, 201, 301, 401, 501, 502, 503, 504, 505, 506, 507, 701, 801, 902, 1001}));
    EXPECT_TRUE(game().role->findCampRecord(100101) && game().role->findCampRecord(100102));
    EXPECT_THAT(driver.server().lord("pupil").finishguide(), testing::EndsWith(";10"));
    EXPECT_FALSE(globals().globalInUserGuide);
}

TEST(TutorialTest, APlayerWhoLeavesHalfWayIsTakenUpAgainInTheCity) {
    testkit::GameDriver driver;
    driver.logInAs("pupil", testkit::Tutorial::Ahead);
    for (const int stage : {100101, 100102}) {
        testkit::followGuideUntil(driver, "the picker", [] { return game().viewName == "UIFormation"; });
        driver.restartClient();
        driver.logInAs("pupil");
        EXPECT_TRUE(game().map->btnCamp->hitTest(driver.find<UserGuideLayer>().spot()));
        testkit::followGuideUntil(driver, "the victory", [&] { return game().role->findCampRecord(stage) != nullptr; });
    }
}

}  // namespace
}  // namespace morvex
