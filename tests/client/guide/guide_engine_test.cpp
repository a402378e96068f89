/*
 * Plays guides in a logged-in client against the local server and checks which step is current,
 * what the mask lets through and what the server remembers. Each engine test writes a small script
 * with row() and pointingAt(), logs in with it, raises a trigger and lets time pass, since the
 * engine moves on as time runs. Progress is read back as a step id, and the screen through the
 * layers found on it. The script must be written before the log-in that loads it. The last test
 * starts no client and checks the packed guide table instead.
 */
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/guide/user_guide.h"
#include "client/logic/guide/user_guide_layer.h"
#include "client/logic/guide/user_tip_layer.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "engine/io/file_utils.h"
#include "proto/task.pb.h"
#include "tests/support/game_driver.h"
#include "tests/support/tables.h"

namespace morvex {
namespace {

using namespace engine;
using testing::HasSubstr;

constexpr GuideTrigger kTrigger{105}, kOtherTrigger{106};

/// A step of a script of the test's own. Its id is 100 * guide + step.
std::string row(int guide, int step, int trigger, int finish, const std::string& more = R"("reference": "1")") {
    // `more` is pasted in as ready JSON members, without a comma before or after. row(1, 2, 105,
    // 214) gives the key "102" with guideId 1 and step 2.
    return fmt::format(
        R"("{0}": {{"id": {0}, "guideId": {1}, "step": {2}, "conditionPid1": {3}, "conditionPid2": {4}, {5}}})",
        100 * guide + step, guide, step, trigger, finish, more);
}

// `more` follows the control's closing quote directly, so it has to begin with its own comma.
std::string pointingAt(const std::string& control, const std::string& more = "") {
    return fmt::format(R"("reference": "HUDLayer", "masking": 1, "controlId": "{}"{})", control, more);
}

struct GuideEngineTest : testing::Test, testkit::GameDriver {
    void logInWith(const std::vector<std::string>& rows) {
        script.write("cfg/cfg_guide.json", fmt::format("{{{}}}", fmt::join(rows, ",")));
        logIn();
    }
    // Putting the folder in front makes the test's script win over the game's file of the same
    // name. This is apart from logInWith() because a restarted client needs the path again, but
    // not a new script.
    void logIn() {
        director().files().addSearchPathAtFront(script.path());
        logInAs("pupil", testkit::Tutorial::Ahead);
    }
    void poll() { wait(0.1); }
    void trigger(GuideTrigger code, std::optional<int> value = {}) {
        game().triggerGuide(code, value);
        poll();
    }
    // 0 means that no guide is running; a real id is at least 101.
    static int stepId() { return userGuide().currentStep() ? userGuide().currentStep()->id : 0; }
    Button& addButton(Vec2 position) {
        auto button = utils::getUniversalButton("按钮", 24, [this] { ++taps; });
        return utils::addAt(*screens::shown().hud, std::move(button), position);
    }

    testkit::TempFolder script;
    int taps = 0;
};

TEST_F(GuideEngineTest, TriggersStartPreemptAndChainGuides) {
    logInWith({row(1, 1, 105, 203, R"("reference": "1", "conditionVar1": "7")"), row(2, 1, 106, 203),
               row(3, 1, 110, 203, R"("reference": "1", "conditionVar1": "1")"),
               row(4, 1, 110, 206, R"("reference": "1", "conditionVar1": "2")"), row(4, 2, 110, 203)});
    // Guide 1 asks for the value 7, so 6 starts nothing. The other trigger then puts guide 2 in
    // its place, and a single tip layer shows that the first one's tip has gone.
    trigger(kTrigger, 6);
    EXPECT_EQ(stepId(), 0);
    trigger(kTrigger, 7);
    EXPECT_EQ(stepId(), 101);
    trigger(kOtherTrigger);
    EXPECT_EQ(stepId(), 201);
    EXPECT_EQ(findAll<UserTipLayer>().size(), 1u);

    // The tap ends guide 2, which raises trigger 110 with the value 2: guide 4 starts, and guide
    // 3, which wants 1, does not. Step 401 waits for 206 and passes without a second tap, so 402
    // is current.
    tapAt({640, 360});
    wait(0.3);
    EXPECT_EQ(stepId(), 402);
    tapAt({640, 360});
    // Guide 2 is finished and must not start again. Guide 1 was pushed aside before its end, so
    // the server's list is "2;4" without it.
    trigger(kOtherTrigger);
    wait(1);
    EXPECT_EQ(stepId(), 0);
    EXPECT_FALSE(globals().globalInUserGuide);
    EXPECT_EQ(server().lord("pupil").finishguide(), "2;4");
}

TEST_F(GuideEngineTest, CommittedStepIsResumedAfterARestartAndScrollsTheCity) {
    logInWith({row(1, 1, 105, 203), row(1, 2, 105, 214, R"("reference": "CampList", "targetStep": 3, "commit": 1)"),
               row(1, 3, 105, 222, pointingAt("Panel_building_6"))});
    trigger(kTrigger);
    tapAt({640, 360});
    wait(1);
    // The server keeps the id of the committed step itself, 102. After the restart the guide goes
    // on behind it, at 103.
    EXPECT_EQ(server().lord("pupil").historypointguide(), 102);

    restartClient();
    logIn();
    EXPECT_EQ(stepId(), 103);
    const Vec2 spot = find<UserGuideLayer>().spot();
    EXPECT_TRUE(screens::shown().map->btnSmithy->hitTest(spot));
    // The second pair of parentheses keeps the comma inside the braces from splitting the macro's
    // argument.
    EXPECT_TRUE((Rect{{}, kDesignSize}.contains(spot)));
}

TEST_F(GuideEngineTest, MaskLetsOnlyItsWidgetThroughButNeverTrapsThePlayer) {
    logInWith({row(1, 1, 105, 214, pointingAt("Button_battle"))});
    Button& other = addButton({300, 300});
    trigger(kTrigger);
    // The step begins before its control is published, so it can only be logged. Resuming twice
    // once the button exists must still give one mask.
    EXPECT_THAT(log(), HasSubstr("控件找不到Button_battle中断引导"));
    anchors().Btn_Camp_Pre_Start = addButton({600, 300});
    screens::ResumeStepGuide();
    screens::ResumeStepGuide();
    EXPECT_EQ(findAll<UserGuideLayer>().size(), 1u);
    // The first tap falls on the masked button and does not count; the second reaches the pointed
    // one. Hence one tap in all.
    tapAt({300, 300});
    tapAt({600, 300});
    EXPECT_EQ(taps, 1);

    alert("服务器端异常");
    step();
    tapText("确定");
    EXPECT_THROW(tap(other), Error);
    // While the pointed widget is hidden there is nothing the player could tap, so the mask lets
    // the rest of the screen through. It closes again when the widget is back.
    anchors().Btn_Camp_Pre_Start->setVisible(false);
    step();
    tap(other);

    anchors().Btn_Camp_Pre_Start->setVisible(true);
    step();
    // The button sends no code 214, so tapping it cannot end the step. The mask still holds after
    // the first of these two taps and has given way after the second.
    tapAt({600, 300});
    EXPECT_THROW(tap(other), Error);
    tapAt({600, 300});
    tap(other);
}

TEST_F(GuideEngineTest, MaskOverAControlThatCannotBeUsedLetsThePlayerGoElsewhere) {
    logInWith({row(1, 1, 105, 214, pointingAt("Button_battle"))});
    Button& other = addButton({300, 300});
    Button& pointed = addButton({600, 300});
    anchors().Btn_Camp_Pre_Start = pointed;
    trigger(kTrigger);
    step();
    EXPECT_THROW(tap(other), Error);
    pointed.setEnabled(false);
    tap(other);
    EXPECT_EQ(taps, 1);
}

TEST_F(GuideEngineTest, SpotFollowsItsControlAroundButNotAsItSwells) {
    logInWith({row(1, 1, 105, 214, pointingAt("Button_battle"))});
    Node& holder = utils::addAt(*screens::shown().hud, std::make_unique<Node>(), {});
    Button& button =
        utils::addAt(holder, utils::getUniversalButton("按钮", 24, [] {}), {600, 300}, anchor::kBottomLeft);
    anchors().Btn_Camp_Pre_Start = button;
    trigger(kTrigger);
    const Vec2 middle = Vec2{600, 300} + Vec2{button.contentSize().width / 2, button.contentSize().height / 2};
    EXPECT_EQ(find<UserGuideLayer>().spot(), middle);

    // The button grows from its bottom left corner, so its middle moves: at a width of 100 from 50
    // to 60. The spot must keep to the unscaled middle and follow only the holder's shift by
    // (-100, 50).
    button.setScale(1.2);
    holder.setPosition({-100, 50});
    step();
    EXPECT_EQ(find<UserGuideLayer>().spot(), (middle + Vec2{-100, 50}));
    EXPECT_TRUE(button.hitTest(find<UserGuideLayer>().spot()));
}

TEST_F(GuideEngineTest, BoardMakesWayAtOnceForWhatItsScreenShowsLater) {
    logInWith(
        {row(1, 1, 105, 214, pointingAt("Button_battle", R"(, "arrow": 1, "textType": 1, "promptText": "点这里。")"))});
    anchors().Btn_Camp_Pre_Start = addButton({600, 300});
    trigger(kTrigger);
    const auto board = [this] {
        for (const ImageView* box : findAll<ImageView>()) {
            if (box->image() == "guide/dialog.png")
                return Rect{box->worldBounds().origin, {box->worldBounds().size.width, 150}};
        }
        throw Error("no board");
    };
    // As a figure whose pictures were read on the side comes up where the board stands.
    const Button& late = addButton(board().center());
    step();
    EXPECT_FALSE(board().intersects(late.worldBounds()));
}

TEST_F(GuideEngineTest, StepThatWaitsForItsScreenOrControlShowsOnceTheLordGetsThere) {
    logInWith({row(1, 1, 105, 214, pointingAt("Btn_wu_jiang")),
               row(2, 1, 106, 214, R"("reference": "ShopPanel", "controlId": "Button_recommend")")});
    // A screen that closed without naming the city leaves its own name behind; the city alone is still the city.
    game().viewName = "GeneralPanel";
    trigger(kTrigger);
    EXPECT_EQ(stepId(), 101);
    EXPECT_EQ(findAll<UserGuideLayer>().size(), 1u);

    trigger(kOtherTrigger);
    EXPECT_EQ(stepId(), 201);
    EXPECT_TRUE(findAll<UserGuideLayer>().empty());
    game().viewName = "ShopPanel";
    poll();
    // Polled twice on purpose: a search repeated at each look would log the missing control again,
    // and the count below would not be 1.
    poll();
    EXPECT_EQ(game().pauseGuide, userGuide().currentStep());
    EXPECT_TRUE(findAll<UserGuideLayer>().empty());
    // Published after a reply, with nobody to call for the step again.
    anchors().Btn_Equip_Recommend = addButton({640, 360});
    poll();
    EXPECT_EQ(findAll<UserGuideLayer>().size(), 1u);
    EXPECT_EQ(game().pauseGuide, nullptr);
    // Looked for again only once it is there, so the log tells of the missing control once.
    const std::string text = log(), missing = "控件找不到Button_recommend中断引导";
    size_t told = 0;
    for (size_t at = text.find(missing); at != std::string::npos; at = text.find(missing, at + 1)) ++told;
    EXPECT_EQ(told, 1u);
}

TEST_F(GuideEngineTest, StepThatWaitedForItsControlIsForgottenWhenItEndsOrStops) {
    logInWith({row(1, 1, 105, 214, pointingAt("Button_battle")), row(1, 2, 105, 215, R"("reference": "CampPre")"),
               row(2, 1, 106, 214, pointingAt("Button_start"))});
    // Step 101 is waiting for its button when it is ended from outside. Publishing the button
    // later must not bring it back over 102. Below, a stopped guide must stay stopped in the same
    // way.
    trigger(kTrigger);
    game().finishGuideStep(GuideFinish::CampListOpened);
    poll();
    anchors().Btn_Camp_Pre_Start = addButton({600, 300});
    screens::ResumeStepGuide();
    EXPECT_EQ(stepId(), 102);

    trigger(kOtherTrigger);
    screens::StopUserGuide();
    anchors().Btn_Formation_Start = addButton({300, 300});
    screens::ResumeStepGuide();
    EXPECT_EQ(stepId(), 0);
    EXPECT_EQ(tryFind<UserGuideLayer>(), nullptr);
}

TEST_F(GuideEngineTest, BadJumpsAreLoggedAndACycleStopsTheGuide) {
    // Neither A nor B is on screen, so 101 jumps to 102 and 102 back to 101. The guide must stop
    // and log this once. A target that does not exist, such as 9, leaves the guide on its step.
    logInWith({row(1, 1, 105, 214, R"("reference": "A", "targetStep": 2, "commit": 1)"),
               row(1, 2, 105, 214, R"("reference": "B", "targetStep": 1)"),
               row(2, 1, 106, 214, R"("reference": "A", "targetStep": 9)")});
    trigger(kTrigger);
    wait(1);
    EXPECT_EQ(stepId(), 0);
    EXPECT_THAT(log(), HasSubstr("go round in a circle"));
    EXPECT_EQ(log().find("circle"), log().rfind("circle"));
    trigger(kOtherTrigger);
    EXPECT_EQ(stepId(), 201);
    EXPECT_THAT(log(), HasSubstr("跳步出错，不存在可跳步骤9"));
}

TEST_F(GuideEngineTest, StepsThatTheEngineJudgesItself) {
    const std::string unseen = R"("reference": "elsewhere")";
    logInWith({row(1, 1, 105, 211, unseen + R"(, "conditionVar2": "1021")"), row(1, 2, 105, 212, unseen),
               row(1, 3, 105, 207, unseen), row(1, 4, 105, 203, unseen + R"(, "postAction": 301)")});
    // The test edits the client's lord directly and keeps a reference into his generals. A push
    // would bring the server's lord in his place.
    server().setTimedPushes(false);
    trigger(kTrigger);
    poll();
    EXPECT_EQ(stepId(), 101);
    General& strongest = game().role->generals.at(0);
    strongest.cfgGeneralId = 1021;
    strongest.power = 1'000'000;
    // The weapon goes to the weaker general first: step 102 must not end until the strongest one
    // carries it.
    game().role->generals.at(1).equip_weapon = 20111;
    wait(0.3);
    EXPECT_EQ(stepId(), 102);

    strongest.equip_weapon = 20111;
    // Step 103 cannot end while a dialog is open. The later dialog is closed by the postAction of
    // 104, without a tap.
    alert("挡在前面");
    wait(0.3);
    EXPECT_EQ(stepId(), 103);
    tapText("确定");
    poll();
    EXPECT_EQ(stepId(), 104);

    alert("挡在前面");
    game().finishGuideStep(GuideFinish::TipBarTapped);
    wait(0.2);
    EXPECT_EQ(tryFind<Dialog>(), nullptr);
}

TEST_F(GuideEngineTest, TaskIsAskedForNoFasterThanItIsAnswered) {
    logInWith({row(1, 1, 105, 213, R"("reference": "TaskPanel", "conditionVar2": "12")")});
    bool silent = true;
    server().scriptAll([&](const std::string& type) {
        return type == "CheckTask" ? localserver::Script{.ignore = silent, .body = ""} : localserver::Script{};
    });
    const auto asked = [&] { return server().requestsOf<protocol::CheckTaskRequest>().size(); };
    trigger(kTrigger);
    wait(2.5);
    // Unanswered, the question is asked three times in 2.5 seconds; once answers come, it is asked
    // far more often. It must not show as the last request type.
    EXPECT_EQ(asked(), 3u);
    EXPECT_NE(game().lastRequestType, "CheckTask");
    silent = false;
    wait(10);
    EXPECT_THAT(asked(), testing::AllOf(testing::Gt(20u), testing::Lt(50u)));

    // The step names task 12 in conditionVar2, so the end of task 13 does not count.
    game().finishGuideStep(GuideFinish::TaskDone, 13);
    poll();
    EXPECT_EQ(stepId(), 101);
    game().finishGuideStep(GuideFinish::TaskDone, 12);
    poll();
    EXPECT_EQ(stepId(), 0);
}

/// What the game's own script must keep to, or a lord who does as he is told gets stuck or skips a step.
TEST(GuideScriptTest, EveryGuideRunsFromItsFirstStepToItsLast) {
    const tables::Config& cfg = testkit::packTables();
    std::set<int> triggers;
    for (const tables::GuideRow& row : cfg.guide) triggers.insert(row.conditionPid1);
    for (const int trigger : triggers) {
        for (const auto& [guideId, steps] : *cfg.getGuideCondInfo(trigger)) {
            EXPECT_EQ(steps.begin()->first, 1) << guideId;
            // The step numbers are distinct and in order, so starting at 1 and ending at their
            // count leaves no gap: steps 1, 2, 4 would end at 4 with a count of 3.
            EXPECT_EQ(steps.rbegin()->first, std::ssize(steps)) << guideId;
            const tables::GuideRow* before = nullptr;
            for (const auto& [number, step] : steps) {
                EXPECT_TRUE(step->targetStep == 0 || steps.contains(step->targetStep)) << step->id;
                // The code that ended the step before is still there, so the same code would end this one at once.
                if (before) {
                    EXPECT_FALSE(step->conditionPid2 == before->conditionPid2 &&
                                 (step->conditionVar2.empty() || step->conditionVar2 == before->conditionVar2))
                        << step->id;
                }
                before = step;
            }
        }
    }
}

}  // namespace
}  // namespace morvex
