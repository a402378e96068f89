/*
 * Runs one guide at a time, step by step, driven by a repeated poll. Starting a step makes it
 * current and shows its overlay, jumps to another step, or leaves it waiting; the finishing half
 * of the poll shows waiting steps, tests the current one's end condition and moves on. The
 * session's latest trigger, latest finish code and paused step live in `game()`, so other code can
 * report events without knowing the running step. Steps are pointers to table rows that this class
 * does not own, and they are compared by address.
 */
#include "client/logic/guide/user_guide.h"

#include "client/base/cfg.h"
#include "client/base/globals.h"
#include "client/base/lists.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/guide/guide_progress.h"
#include "client/logic/guide/user_guide_layer.h"
#include "client/logic/guide/user_tip_layer.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/strings.h"
#include "client/views.h"
#include "client/widgets/screen.h"
#include "engine/director.h"
#include "proto/task.pb.h"

namespace morvex {

using engine::Node;
using Step = UserGuide::Step;

namespace {

constexpr int kPointAtPosition = 1;
constexpr int kBackToCity = 301;
constexpr double kTaskAnswerSeconds = 1;

// An empty condition in the table accepts any value.
bool matches(const std::string& wanted, const std::string& value) {
    return wanted.empty() || wanted == value;
}

int numberIn(const std::string& text) {
    // Text that is no number gives 0, and so does "-5"; the upper bound keeps the cast within the
    // range of `int`.
    return static_cast<int>(std::clamp(toNumber(text).value_or(0), 0.0, 1e9));
}

/// The step of that number in the same guide, or null.
const Step* stepOf(const Step& sibling, int number) {
    // `sibling` must itself be a row of the loaded tables: its trigger and guide are looked up
    // without a check, and only the step number may be absent.
    const auto& steps = cfg().getGuideCondInfo(sibling.conditionPid1)->at(sibling.guideId);
    const auto found = steps.find(number);
    return found == steps.end() ? nullptr : found->second;
}

/// The first steps of the unfinished guides that the session's trigger calls for, by guide id.
std::vector<const Step*> triggeredGuides() {
    const auto trigger = game().lastTriggerGuideCond;
    const tables::Config::Guides* guides = trigger ? cfg().getGuideCondInfo(static_cast<int>(*trigger)) : nullptr;
    std::vector<const Step*> firstSteps;
    if (!guides) return firstSteps;
    for (const auto& [guideId, steps] : *guides) {
        if (steps.contains(1) && matches(steps.at(1)->conditionVar1, game().lastTriggerGuideCondValue) &&
            !screens::checkGuideHasFinish(guideId)) {
            firstSteps.push_back(steps.at(1));
        }
    }
    return firstSteps;
}

void scrollCityTo(const Node& widget) {
    CityMapView* map = screens::shown().map.get();
    if (!map) return;
    // Pairs each building with the city page it stands on; a widget that is not listed leaves the
    // city where it is.
    const std::pair<const Node*, int> pages[] = {
        {map->btnGang.get(), 1},    {map->btnSmithy.get(), 1}, {map->btnTask.get(), 1}, {map->btnShop1.get(), 2},
        {map->btnRecruit.get(), 3}, {map->btnArena.get(), 3},  {map->btnWorld.get(), 3}};
    for (const auto& [building, page] : pages) {
        if (building == &widget) map->rotationPage(page);
    }
}

bool strongestGeneralIsArmed() {
    const auto generals = game().role->getAllGenerals();
    const auto strongest = std::ranges::max_element(generals, {}, &General::power);
    // A lord without generals has no strongest one, so the end is ruled out before it is
    // dereferenced.
    return strongest != generals.end() && (*strongest)->equip_weapon > 0;
}

bool onlyCityIsOpen() {
    // The pointing overlay is let through, or a step on the city would cover the city by its own
    // showing.
    return screens::shown().hud && std::ranges::all_of(runningScene().children(), [](const Node* layer) {
               return layer == screens::shown().hud.get() || layer == screens::shown().map.get() ||
                      dynamic_cast<const UserGuideLayer*>(layer);
           });
}

/// Whether the lord sees the step's screen. Not every screen names the one beneath it when it closes, so the city
/// counts as shown whenever nothing else is open.
bool showsScreenOf(const Step& step) {
    return step.reference == game().viewName || (step.reference == GuideConfig::REFER_LAYER_HUD && onlyCityIsOpen());
}

void doGuideFinishAction(const Step& step) {
    if (step.postAction == kBackToCity) game().backToHud();
}

}  // namespace

UserGuide::UserGuide() {
    // Any answer ends the waiting, so the next poll may ask again at once. What it says is not
    // read here; `guideIsFinish` looks at the code reported to `game()`.
    dispatcher().on<protocol::CheckTaskResponse>(*this, [this](const auto&) { taskAskedAt_.reset(); });
}

void UserGuide::globalCheckGuideStart() {
    for (const Step* first : triggeredGuides()) {
        // The trigger stays set after its guide has started, so without this check each poll would
        // start the running guide again from step 1.
        if (curUserGuide && curUserGuide->conditionPid1 == first->conditionPid1) continue;
        StartUserGuide(*first);
    }
}

void UserGuide::StartUserGuide(const Step& first) {
    if (curUserGuide) StopUserGuide();
    StartStepGuide(first);
}

void UserGuide::globalCheckGuideFinish() {
    if (!curUserGuide) return;
    // A step that waits for its screen, for its control there or for a celebration to go, shows as soon as it can;
    // so does a narrator whose bar went with the scene it stood on.
    const Step& running = *curUserGuide;
    if (!overlay_ && !celebrationShown()) {
        if (running.reference == GuideConfig::REFER_LAYER_PLOT) {
            // A step that was paused for a missing control is shown only once that control is
            // found; otherwise each poll would fail and log anew.
            createUserTipLayer(running);
        } else if (showsScreenOf(running) &&
                   (game().pauseGuide != &running || findGuideWidgetByName(running.controlId))) {
            game().pauseGuide = nullptr;
            createUserGuideLayer(running);
        }
    }
    // The end is tested whether or not an overlay is up, so a step can finish without having been
    // seen.
    if (!guideIsFinish(running)) return;
    removeGuideLayer();
    game().pauseGuide = nullptr;
    doGuideFinishAction(running);
    // `running` refers to the table row and not to `curUserGuide`, so it stays valid while that
    // member is changed or cleared.
    GotoNextStepGuide(running);
}

void UserGuide::GotoNextStepGuide(const Step& finished) {
    // Steps must be numbered without gaps: in a guide with steps 1, 2 and 4, the end of step 2
    // completes the guide.
    const Step* next = stepOf(finished, finished.step + 1);
    next ? StartStepGuide(*next) : completeGuide(finished);
}

void UserGuide::completeGuide(const Step& lastStep) {
    // Recorded before the search below, so that `triggeredGuides` already leaves this guide out.
    recordFinishGuideToClient(lastStep);
    game().triggerGuide(GuideTrigger::GuideCompleted, lastStep.guideId);
    StopUserGuide();
    for (const Step* first : triggeredGuides()) StartUserGuide(*first);
}

void UserGuide::StartStepGuide(const Step& step) {
    startStep(step, {});
}

void UserGuide::startStep(const Step& step, std::vector<const Step*> jumpedFrom) {
    // Whatever the last step left behind goes first, as `startStep` is also entered from jumps,
    // retries and resumes.
    removeGuideLayer();
    game().pauseGuide = nullptr;
    curUserGuide = &step;
    globals().globalInUserGuide = true;

    // A celebration in front is tapped away first: the poll shows the step once it has gone.
    if (step.reference == GuideConfig::REFER_LAYER_PLOT) {
        if (!celebrationShown()) createUserTipLayer(step);
    } else if (showsScreenOf(step)) {
        if (!celebrationShown()) createUserGuideLayer(step);
    } else if (step.targetStep > 0) {
        GotoStepGuide(step, std::move(jumpedFrom));
    }
    // Jumps that went round in a circle have stopped the guide by now, and then no history point
    // is recorded.
    if (step.commit > 0 && curUserGuide) recordHistoryPoint(step.id);
}

void UserGuide::GotoStepGuide(const Step& step, std::vector<const Step*> jumpedFrom) {
    const Step* target = stepOf(step, step.targetStep);
    // Without a target the step stays current but unshown, and the poll shows it once its screen
    // is open.
    if (!target) return cclog("跳步出错，不存在可跳步骤%d", step.targetStep);
    // The step joins the list before the target is checked, so a step that jumps to itself is
    // caught too. With jumps 2 to 4 to 2, the list holds 2 and 4 when target 2 comes up again, and
    // the guide stops.
    jumpedFrom.push_back(&step);
    if (!utils::isObjInTable(jumpedFrom, target)) return startStep(*target, std::move(jumpedFrom));

    cclog("the jumps of guide %d go round in a circle at step %d", step.guideId, step.step);
    StopUserGuide();
    // Or the next poll would walk into the same circle.
    if (game().lastTriggerGuideCond == GuideTrigger(step.conditionPid1)) game().triggerGuide(GuideTrigger::Nothing);
}

void UserGuide::createUserTipLayer(const Step& step) {
    overlay_ = UserTipLayer::showTip(step.promptText);
}

void UserGuide::createUserGuideLayer(const Step& step) {
    GuidePointer pointer{.point = {step.mouseX, step.mouseY}, .arrow = step.arrow, .masking = step.masking > 0};
    if (step.textType != 0) pointer.text = step.promptText;
    // A step points either at a fixed position on a named screen or at a control, which has to
    // exist by now.
    if (step.mouseType != kPointAtPosition) {
        pointer.widget = findGuideWidgetByName(step.controlId);
        if (!pointer.widget) {
            // The step stays current; the poll or `ResumeStepGuide` takes it up from here.
            game().pauseGuide = &step;
            return cclog("控件找不到%s中断引导", step.controlId);
        }
        scrollCityTo(*pointer.widget);
    } else {
        pointer.screen = step.reference;
    }
    overlay_ = UserGuideLayer::showGuide(pointer);
}

std::pair<engine::Vec2, engine::Size> UserGuide::convertPos(const Node& widget) {
    const engine::Size size = widget.contentSize();
    // A position is given in the parent's space, so the parent converts it. A centred anchor at
    // world (300, 200) on a widget of 100 by 40 gives the corner (250, 180).
    const engine::Vec2 position = widget.parent() ? widget.parent()->toWorld(widget.position()) : widget.position();
    return {position - engine::Vec2{widget.anchor().x * size.width, widget.anchor().y * size.height}, size};
}

void UserGuide::removeGuideLayer() {
    // The scene owns the overlay and may have taken it along when it went, so the weak reference
    // can be empty.
    if (overlay_) overlay_->closeGuide();
}

// The guide is not recorded as finished, and the session's trigger is left alone: while that still
// calls for it, the next poll starts it again from step 1.
void UserGuide::StopUserGuide() {
    removeGuideLayer();
    curUserGuide = nullptr;
    globals().globalInUserGuide = false;
    game().lastFinishGuideCond.reset();
    game().pauseGuide = nullptr;
}

void UserGuide::ResumeStepGuide() {
    if (game().pauseGuide) StartStepGuide(*game().pauseGuide);
}

void UserGuide::retryStep(GuideFinish code) {
    if (!curUserGuide) return;
    // Searches backwards from the running step, itself included. With step 5 running and steps 2
    // and 4 ending with `code`, step 4 starts again; if none does, nothing changes.
    for (int number = curUserGuide->step; number >= 1; --number) {
        const Step* step = stepOf(*curUserGuide, number);
        if (!step || GuideFinish{step->conditionPid2} != code) continue;
        // The code that ended it the first time would end it again at once.
        game().lastFinishGuideCond.reset();
        return StartStepGuide(*step);
    }
}

bool UserGuide::guideIsFinish(const Step& step) {
    // Some codes are checked against the present state of the game, so they hold even if nobody
    // reported them. The others need a matching report in `game()`, with a value that fits
    // `conditionVar2`.
    const GuideFinish code{step.conditionPid2};
    const bool wasReported = game().lastFinishGuideCond == code;
    switch (code) {
        case GuideFinish::Always: return true;
        case GuideFinish::GeneralOwned:
            return game().role && game().role->findGeneralByCfgId(numberIn(step.conditionVar2));
        case GuideFinish::WeaponWorn: return game().role && strongestGeneralIsArmed();
        case GuideFinish::OnlyCityOpen: return onlyCityIsOpen();
        case GuideFinish::BattleRunning: return static_cast<bool>(screens::shown().battleMain);
        case GuideFinish::TaskDone:
            if (wasReported && game().lastFinishGuideCondValue == step.conditionVar2) return true;
            // Asked on each poll until the task is reported done; `askForTask` holds back the
            // surplus requests.
            askForTask(numberIn(step.conditionVar2));
            return false;
        default: return wasReported && matches(step.conditionVar2, game().lastFinishGuideCondValue);
    }
}

/// The connection reads five messages a second, so asking on every poll would bury every other reply.
void UserGuide::askForTask(int taskId) {
    const double now = engine::director().scheduler().now();
    // An unanswered request blocks the next one for a second only, so a lost answer does not stall
    // the step: asked at 10.0, it is skipped at 10.4 and asked again at 11.0.
    if (taskAskedAt_ && engine::toTicks(now - *taskAskedAt_) < engine::toTicks(kTaskAnswerSeconds)) return;
    taskAskedAt_ = now;
    protocol::CheckTaskRequest request;
    request.set_taskcfgid(taskId);
    game().send(request);
}

UserGuide& userGuide() {
    // The engine is kept in the globals, so the `screens` functions below share one running guide;
    // whichever is called first creates it and so registers its handler.
    if (!globals().userGuide) globals().userGuide = std::make_shared<UserGuide>();
    return *globals().userGuide;
}

void screens::globalCheckGuideStart() {
    userGuide().globalCheckGuideStart();
}

void screens::globalCheckGuideFinish() {
    userGuide().globalCheckGuideFinish();
}

void screens::StopUserGuide() {
    userGuide().StopUserGuide();
}

void screens::ResumeStepGuide() {
    userGuide().ResumeStepGuide();
}

void screens::retryGuideStep(GuideFinish code) {
    userGuide().retryStep(code);
}

void screens::StartStepGuide(const Step& step) {
    userGuide().StartStepGuide(step);
}

}  // namespace morvex
