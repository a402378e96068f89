/*
 * Lists the tasks of two tabs, permanent and daily, with their progress, rewards and a button to
 * go to the task or claim it. selectTab empties the centre and asks for the tab's tasks; the reply
 * is stored by storeTasks and drawn by createMain. A claim takes the same path, except that its
 * reply also brings a new role, which must be stored before drawing. curClass, 1 or 2, decides
 * both which tasks are requested and which stored list is filled and shown.
 */
#include "client/logic/task/task_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/net/dispatcher.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/views.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/director.h"
#include "engine/scene/action.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "rules/tasks.h"

namespace morvex {

using namespace engine;
using tables::TaskRow;

namespace {

constexpr Size kList{835, 540};
constexpr double kRowHeight = 145;
constexpr double kRewardScale = 0.3;
constexpr Vec2 kMarkInset{10, 10};
// Tried once per pause of one second, so a button turns about every five seconds on average. The
// four turns take 0.4 seconds together and end before the next try.
constexpr double kWiggleChance = 0.2;
constexpr double kWigglePause = 1;
constexpr double kTurnSeconds = 0.1;
constexpr double kTurnDegrees = 15;

// Any other status gets no button in drawButton.
enum TaskStatus { kUnderWay = 1, kRewardWaits = 2 };

/// Now and then the button turns to each side and back, so that a waiting reward catches the eye.
void wiggle(Node& button) {
    const auto turn = [&button] {
        if (director().random().uniform() >= kWiggleChance) return;
        button.runAction(act::sequence({act::rotateTo(kTurnSeconds, kTurnDegrees), act::rotateTo(kTurnSeconds, 0),
                                        act::rotateTo(kTurnSeconds, -kTurnDegrees), act::rotateTo(kTurnSeconds, 0)}));
    };
    button.runAction(act::repeatForever(act::sequence({act::call(turn), act::delay(kWigglePause)})));
}

void publishGoTo(int taskId, Node& button) {
    if (taskId == 1002) anchors().Btn_task_goTo1 = button;
}

// Called on each redraw, so the anchors move on to the new buttons when the old rows are removed.
// Other task ids publish nothing.
void publishReward(int taskId, Node& button) {
    switch (taskId) {
        case 1001: anchors().Btn_task_reward1 = button; break;
        case 1002: anchors().Btn_task_reward2 = button; break;
        case 1004: anchors().Btn_task_reward3 = button; break;
    }
}

/// The reward in one place of a row: the table's, or for the daily sweep tickets one that grows with the VIP level.
std::optional<tables::Award> rewardIn(const std::vector<tables::Award>& award, const TaskRow& task, bool second) {
    // An entry in the table wins, even in the second place; the VIP tickets fill that place when
    // the table leaves it empty.
    if (!award.empty()) return award.front();
    if (second && task.completeType == rules::kDailyTicketsTask) {
        return rules::dailyTicketsOf(game().role->vip);
    }
    return std::nullopt;
}

}  // namespace

TaskPanel::TaskPanel()
    : Screen("TaskPanel"), root_(addPanel("GUI/task.ExportJson")), centerPanel(root_.find("Panel_center")) {
    game().finishGuideStep(GuideFinish::TaskPanelOpened);
    // The handlers are registered before selectTab sends the first request at the end of the
    // constructor.
    dispatcher().on(this, &TaskPanel::onNetCallback);
    dispatcher().on(this, &TaskPanel::rewardNetCallback);
    dispatcher().on(this, &TaskPanel::guideCheckNetCallback);

    auto& closeButton = root_.find<Widget>("Button_close");
    anchors().Btn_Task_Close = closeButton;
    utils::onClick(closeButton, [this] { close(); });
    for (const char* name :
         {"Button_unseal_select", "Button_unseal_unselect", "Button_equipMake_select", "Button_equipMake_unselect"}) {
        // The order matters: each tab takes two neighbours, selected first. Tab 0 uses entries 0
        // and 1, tab 1 uses 2 and 3, and createMain relies on 1 and 3 being the unselected ones.
        tabs.push_back(&root_.find<Widget>(name));
    }
    for (size_t tab = 0; tab < 2; ++tab)
        tabPairs_.add(tab, *tabs[2 * tab], *tabs[2 * tab + 1], [this, tab] { selectTab(tab); });
    selectTab(0);
}

void TaskPanel::selectTab(size_t index) {
    tabPairs_.show(index);
    centerPanel.removeAllChildren();
    // Must be set before the request, which carries it, and before the reply, which storeTasks
    // files under it.
    curClass = static_cast<int>(index) + 1;
    protocol::InitTaskRequest request;
    request.set_type(curClass);
    sendAndWait(request);
}

// Asks again for the tab on show without clearing it, so the present rows stay until the reply
// redraws them.
void TaskPanel::reload() {
    protocol::InitTaskRequest request;
    request.set_type(curClass);
    game().send(request);
}

void TaskPanel::close() {
    // A panel that is already detached does nothing here, so a repeated close does not reset the
    // view name.
    if (!parent()) return;
    Screen::close();
    game().viewName = "HUDLayer";
}

void TaskPanel::storeTasks(const google::protobuf::RepeatedPtrField<protocol::TaskData>& tasks) {
    (curClass == 1 ? permanentTask : dailyTask) = Tasks(tasks.begin(), tasks.end());
}

void TaskPanel::createMain() {
    const Role& lord = *game().role;
    const auto markAt = [](Node& tab) { return Vec2{tab.contentSize().width, tab.contentSize().height} - kMarkInset; };
    // The marks go on the unselected buttons, 10 in from the top right corner.
    utils::setRedMark(*tabs[1], lord.haveTask1, markAt(*tabs[1]));
    utils::setRedMark(*tabs[3], lord.haveTask2, markAt(*tabs[3]));

    centerPanel.removeAllChildren();
    const Tasks& tasks = curClass == 1 ? permanentTask : dailyTask;
    auto& list = utils::addCentered(centerPanel, std::make_unique<ScrollView>(kList));
    list.setBounceEnabled(true);
    // Three tasks need 435 and are raised to the view's 540; five need 725 and make the list
    // scroll.
    const double height = std::max(kList.height, kRowHeight * static_cast<double>(tasks.size()));
    list.setInnerSize({kList.width, height});
    for (size_t i = 0; i < tasks.size(); ++i) {
        const TaskRow* config = findRow(cfg().task, tasks[i].taskid());
        if (!config) continue;
        // Rows are placed by their bottom edge, counted down from the top: of five rows the first
        // sits at 580 and the last at 0.
        auto& row = utils::addAt(list.inner(), std::make_unique<Node>(), {0, height - kRowHeight * (i + 1)},
                                 anchor::kBottomLeft);
        row.setContentSize({kList.width, kRowHeight});
        drawRow(row, tasks[i], *config);
    }
}

void TaskPanel::drawRow(Node& row, const protocol::TaskData& task, const TaskRow& config) {
    utils::addAt(row, utils::getImage(fmt::format("icon/task/{}.png", config.icon)), {70, 76});
    auto& plate = utils::addAt(row, utils::getLayoutWidget({257, 34}, "UI/bg_num2.png"), {135, 112}, anchor::kLeft);
    utils::addCentered(plate, utils::getText(config.name, 24));
    utils::addAt(row, utils::getOutlinedText(task.progress(), 30, color::green), {410, 112}, anchor::kLeft);
    utils::addAt(row, utils::getText(config.desc, 22), {135, 74}, anchor::kLeft);
    // Kept because the rewards start where this caption ends, and its width depends on the text.
    auto& caption = utils::addAt(row, utils::getText("奖励：", 22, color::brown), {135, 36}, anchor::kLeft);
    drawRewards(row, config, {135 + caption.contentSize().width, 36});
    drawButton(row, task, config);
    auto& line = utils::addAt(row, utils::getImage("UI/line_3.png"), {kList.width / 2, 2});
    line.setContentSize({766, line.contentSize().height});
}

void TaskPanel::drawRewards(Node& row, const TaskRow& config, Vec2 start) {
    const struct {
        const std::vector<tables::Award>& award;
        bool second;
    } places[] = {{config.award1, false}, {config.award2, true}, {config.award3, false}};
    // The pen moves right past what was drawn. An icon 100 wide takes 30 after scaling plus a gap
    // of 20, then comes the count and a gap of 30. An empty place takes no room.
    Vec2 pen = start;
    for (const auto& [award, second] : places) {
        const std::optional<tables::Award> reward = rewardIn(award, config, second);
        if (!reward) continue;
        if (!second) pen.x += 10;
        auto& icon = utils::addAt(row, box::getIcon(reward->id), pen, anchor::kLeft);
        icon.setScale(kRewardScale);
        // contentSize does not include the scale, so it is applied by hand.
        pen.x += icon.contentSize().width * kRewardScale + 20;
        auto& count = utils::addAt(row, utils::getText(fmt::format("X{}", reward->amount), 22, color::yellow), pen,
                                   anchor::kLeft);
        pen.x += count.contentSize().width + 30;
    }
}

// Tasks under way get a go-to button if they are of type 2 or ask for a stage to be cleared, and
// tasks with a waiting reward get a claim button. The remaining rows have none.
void TaskPanel::drawButton(Node& row, const protocol::TaskData& task, const TaskRow& config) {
    constexpr Vec2 kPlace{745, 72};
    constexpr int kClearStage = 1;
    if (task.status() == kUnderWay && (config.type == 2 || config.completeType == kClearStage)) {
        // The first value is the stage to open; goToFunc uses it for completeType 1 and ignores it
        // for the others.
        const int target = config.var.empty() ? 0 : config.var.front();
        // The handler refers to config, a row of the configuration table, so that table must stay
        // in place while the button exists.
        auto& button = utils::addAt(
            row,
            utils::getUniversalButton("前往", 24, [this, &config, target] { goToFunc(config.completeType, target); }),
            kPlace);
        button.setName(fmt::format("Button_goTo{}", task.taskid()));
        publishGoTo(tables::clampedInt(task.taskid()), button);
    } else if (task.status() == kRewardWaits) {
        auto& button = utils::addAt(row, std::make_unique<Button>("funstep/lingjiangli.png"), kPlace);
        button.setName(fmt::format("Button_reward{}", task.taskid()));
        // The id is copied, since the task belongs to a stored list that the next reply replaces.
        utils::onClick(button, [this, taskId = tables::clampedInt(task.taskid())] { claim(taskId); });
        wiggle(button);
        publishReward(tables::clampedInt(task.taskid()), button);
    }
}

// The guide calls follow the request directly and do not look at the reply; the row itself changes
// in rewardNetCallback.
void TaskPanel::claim(int taskId) {
    protocol::GetTaskRewardRequest request;
    request.set_taskcfgid(taskId);
    sendAndWait(request);
    game().finishGuideStep(GuideFinish::TaskClaimed, taskId);
    game().triggerGuide(GuideTrigger::TaskClaimed, taskId);
}

// Leads from a task to the place where it is done. Cases that go through closeAfter also close
// this panel, while the stage, exchange and skill cases leave it open; an unknown type does
// nothing.
void TaskPanel::goToFunc(int completeType, int target) {
    const auto closeAfter = [this](auto open) {
        open();
        close();
    };
    // Without a guild the tip is shown and the caller returns early, so the task panel stays open.
    const auto inGuild = [] {
        if (game().role->gangId > 0) return true;
        tips("未加入帮派");
        return false;
    };
    switch (completeType) {
        case 1: return screens::openCampStage(target);
        case 5:
            // The HUD may be absent, in which case the tap has no effect.
            if (screens::shown().hud) screens::shown().hud->createExchangeDialog(ExchangeKind::Silver);
            return;
        case 7:
        case 8: return screens::openCampList();
        case 9: return closeAfter([] { screens::openArenaPanel(screens::ArenaTab::Rank); });
        case 10: return closeAfter([] { screens::openArenaPanel(screens::ArenaTab::Ten); });
        case 11: return screens::openGeneralPanel(screens::GeneralTab::Skills);
        case 12:
            if (inGuild()) closeAfter(screens::openGangAngelPanel);
            return;
        case 13:
            if (inGuild()) closeAfter(screens::openGangGuardPanel);
            return;
        case 14: return closeAfter(screens::openGeneralRecruitPanel);
        case 15:
            return closeAfter([] {
                if (game().role->level < 20) return tips("20级开放");
                scene().enterGangWorldScene();
            });
        case 16:
            if (screens::shown().hud) screens::shown().hud->createExchangeDialog(ExchangeKind::Stamina);
            return;
        case 17: return close();
        case 18:
        case 19: return closeAfter(screens::openVipPanel);
        default: return;
    }
}

void TaskPanel::onNetCallback(const Reply<protocol::InitTaskResponse>& reply) {
    cclog("bag error_code %s", reply.errorCode());
    // On an error the alert is shown and the stored tasks stay untouched.
    if (!reply) return alert(ErrorCode(reply.errorCode()));
    storeTasks(reply->taskdata());
    createMain();
}

void TaskPanel::rewardNetCallback(const Reply<protocol::GetTaskRewardResponse>& reply) {
    cclog("bag error_code %s", reply.errorCode());
    if (!reply) return alert(ErrorCode(reply.errorCode()));
    // Stored before createMain, which reads the red marks and the VIP level from the role.
    game().takeRole(reply->roledata());
    storeTasks(reply->taskdata());
    createMain();
    playEffect("music/effect/get.ogg");
}

// Serves the guide alone: a status of 2 or more finishes the step, and the list is neither stored
// nor redrawn.
void TaskPanel::guideCheckNetCallback(const Reply<protocol::CheckTaskResponse>& reply) {
    if (reply && reply->taskdata().status() > 1) {
        game().finishGuideStep(GuideFinish::TaskDone, reply->taskdata().taskid());
    }
}

void screens::openTaskPanel() {
    show<TaskPanel>();
}

bool screens::isTaskPanelOpen() {
    return findScreen<TaskPanel>() != nullptr;
}

// Does nothing while the panel is closed, so callers need not check isTaskPanelOpen first.
void screens::reloadTaskPanel() {
    if (TaskPanel* panel = findScreen<TaskPanel>()) panel->reload();
}

}  // namespace morvex
