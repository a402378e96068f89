/*
 * Runs the screen from three server replies. The constructor registers the handlers and asks for
 * the activities; `onInit` draws them as tabs and selects the first; `select` asks for the steps
 * of a tab, which `onSteps` draws. A claim is answered with new role data and a new step list, so
 * `onClaim` redraws the steps without another request. `selectItem` ties these together: replies
 * about another activity do not reach the step list.
 */
#include "client/logic/activity/server_open_activity_panel.h"

#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"

namespace morvex {

using namespace engine;

namespace {

// Rows are sized so that this many fill the view; fewer rows leave the rest of it blank instead of
// growing.
constexpr std::size_t kLeastTabRows = 4;
constexpr std::size_t kLeastStepRows = 2;
constexpr double kRewardSpacing = 130;
constexpr int kClaimed = 2;

/// Lays the rows out from the top, each as high as the view shows that many of.
void fillList(ScrollView& list, std::vector<std::unique_ptr<Widget>> rows, std::size_t leastRows) {
    list.inner().removeAllChildren();
    const Size view = list.contentSize();
    const double height = view.height / static_cast<double>(leastRows);
    const std::size_t shown = std::max(rows.size(), leastRows);
    // The inner area is never lower than the view, so a short list still starts at the top. With a
    // view 400 high, two rows at least and three given, each is 200 high, the inner area is 600,
    // and the row centres lie at 500, 300 and 100.
    list.setInnerSize({view.width, height * static_cast<double>(shown)});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double top = list.innerSize().height - height * static_cast<double>(i);
        utils::addAt(list, std::move(rows[i]), {view.width / 2, top - height / 2});
    }
    list.scrollToPercentVertical(0);
}

// Keeps an id that was not sent apart from an id of 0, which a plain `id()` would mix up;
// `isShown` lets the former pass.
template <class Response>
std::optional<int> activityOf(const Response& reply) {
    return reply.has_id() ? std::optional(reply.id()) : std::nullopt;
}

}  // namespace

ServerOpenActivityPanel::ServerOpenActivityPanel()
    : Screen("ServerOpenActivityPanel"), root_(addPanel("GUI/reward_7days.ExportJson")) {
    dispatcher().on(this, &ServerOpenActivityPanel::onInit);
    dispatcher().on(this, &ServerOpenActivityPanel::onSteps);
    dispatcher().on(this, &ServerOpenActivityPanel::onClaim);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    root_.find<Label>("Label_date").setText("");
    // The list is still empty, so this just clears the view until `onInit` draws the real tabs.
    drawTabs();
    sendAndWait(protocol::ServerOpenActivityInitRequest());
}

void ServerOpenActivityPanel::onInit(const Reply<protocol::ServerOpenActivityInitResponse>& reply) {
    if (!reply) return tips(ErrorCode(reply.errorCode()));
    activityList.assign(reply->activitylist().begin(), reply->activitylist().end());
    // Must come before `select`, which looks up `selectedLooks_.at(0)` and would throw on a list
    // not yet filled.
    drawTabs();
    if (!activityList.empty()) select(0);
}

void ServerOpenActivityPanel::drawTabs() {
    auto& list = root_.find<ScrollView>("ScrollView_tabs");
    std::vector<std::unique_ptr<Widget>> rows;
    // Filled again in step with `activityList`, so that one index serves both in `select`. The
    // entries are weak, since the rows belong to the scroll view and go when it is emptied.
    selectedLooks_.clear();
    const Size rowSize{list.contentSize().width, list.contentSize().height / kLeastTabRows};
    for (std::size_t i = 0; i < activityList.size(); ++i) {
        auto row = std::make_unique<Widget>();
        row->setContentSize(rowSize);
        auto& unselected = utils::addAt(*row, utils::getImage("UI/btn_label_unselect.png"), rowSize.center());
        unselected.setContentSize({rowSize.width - 12, 64});
        auto& selected = utils::addAt(*row, utils::getImage("UI/btn_label_select.png"), rowSize.center());
        selected.setContentSize(unselected.contentSize());
        // The two looks lie in the same place; `select` switches a tab by showing or hiding this
        // one over the other.
        selected.setVisible(false);
        utils::addAt(*row, utils::getOutlinedText(activityList[i].name(), 26), rowSize.center());
        // Either look takes the tap, and so does the name over them.
        utils::onClick(*row, [this, i] { select(i); });
        selectedLooks_.emplace_back(selected);
        rows.push_back(std::move(row));
    }
    fillList(list, std::move(rows), kLeastTabRows);
}

void ServerOpenActivityPanel::select(std::size_t index) {
    for (const auto& look : selectedLooks_)
        if (look) look->setVisible(false);
    if (const auto& look = selectedLooks_.at(index)) look->setVisible(true);
    // A copy, so it stays valid when a later `onInit` replaces `activityList`.
    selectItem = activityList.at(index);
    protocol::StepActivityMsgRequest request;
    request.set_id(selectItem->id());
    game().send(request);
}

// Tap activity 7, then 9: a reply for 7 that comes late is dropped, one for 9 is drawn. A reply
// without an id counts as belonging to the current tab.
bool ServerOpenActivityPanel::isShown(const std::optional<int>& activityId) const {
    return !activityId || (selectItem && selectItem->id() == *activityId);
}

void ServerOpenActivityPanel::onSteps(const Reply<protocol::StepActivityMsgResponse>& reply) {
    if (!reply) return tips(ErrorCode(reply.errorCode()));
    if (!isShown(activityOf(*reply))) return;
    root_.find<Label>("Label_date").setText(reply->dateinfo());
    stepList.assign(reply->steplist().begin(), reply->steplist().end());
    drawSteps();
}

void ServerOpenActivityPanel::onClaim(const Reply<protocol::StepActivityGetRewardResponse>& reply) {
    if (!reply) return tips(ErrorCode(reply.errorCode()));
    // Comes before the check of the tab, because the claimed reward changes the role even if the
    // player has moved on; only the redraw depends on the tab.
    game().takeRole(reply->roledata());
    if (!isShown(activityOf(*reply))) return;
    stepList.assign(reply->steplist().begin(), reply->steplist().end());
    drawSteps();
}

void ServerOpenActivityPanel::drawSteps() {
    auto& list = root_.find<ScrollView>("ScrollView_steps");
    std::vector<std::unique_ptr<Widget>> rows;
    // Steps are numbered from 1 by their place in the reply, and that number is what a claim sends
    // back. Sorting or filtering the list here would claim the wrong step.
    for (std::size_t i = 0; i < stepList.size(); ++i) rows.push_back(stepRow(static_cast<int>(i) + 1, stepList[i]));
    fillList(list, std::move(rows), kLeastStepRows);
}

std::unique_ptr<Widget> ServerOpenActivityPanel::stepRow(int position, const protocol::ActivityStepData& step) {
    auto& list = root_.find<ScrollView>("ScrollView_steps");
    // 8 less than the slot `fillList` gives the row, which leaves the gap between rows: in a view
    // 400 high the slot is 200 and the row 192.
    const Size size{list.contentSize().width - 8, list.contentSize().height / kLeastStepRows - 8};
    auto row = utils::getImage("UI/bg_receive.png");
    row->setContentSize(size);

    auto& ribbon = utils::addAt(*row, utils::getImage("UI/bt_require.png"), {0, size.height}, anchor::kTopLeft);
    // The size of the tip is in UTF-8 bytes, and a common Chinese character takes 3, so this
    // allows 24, the font size, per character. 10 characters give 40 + 240 = 280 and are raised to
    // 340; 15 give 400.
    ribbon.setContentSize({std::max(340.0, 40.0 + 24.0 * static_cast<double>(step.tip().size()) / 3), 44});
    utils::addAt(ribbon, utils::getOutlinedText(step.tip(), 24), ribbon.contentSize().center());

    // Centres the rewards in the space below the ribbon, which is 44 high. The first stands at x =
    // 85, the next at 215, then 345.
    Vec2 place{85, (size.height - 44) / 2};
    for (const protocol::ActivityReward& reward : step.rewardlist()) {
        auto& frame = utils::addAt(*row, utils::getImage("UI/box_110.png"), place);
        box::Money icon = box::getMoneyIcon(reward.cfgid());
        if (icon.picture) utils::addCentered(frame, std::move(icon.picture));
        if (reward.amount() > 0) {
            utils::addAt(frame, utils::getOutlinedText(std::to_string(reward.amount()), 22),
                         {frame.contentSize().width - 10, 10}, anchor::kBottomRight);
        }
        place.x += kRewardSpacing;
    }

    const Vec2 corner{size.width - 90, (size.height - 44) / 2};
    if (step.state() == kClaimed) {
        utils::addAt(*row, utils::getImage("UI/state.png"), corner);
    } else {
        auto& claim = utils::addAt(*row, utils::getImage("UI/btn_receive.png"), corner);
        claim.setName(fmt::format("Button_receive_{}", position));
        // Captures the number and not `step`, which is a reference into `stepList` and dies when
        // the next reply replaces that list.
        utils::onClick(claim, [this, position] {
            protocol::StepActivityGetRewardRequest request;
            request.set_step(position);
            request.set_id(selectItem->id());
            game().send(request);
        });
    }
    return row;
}

void screens::openServerOpenActivityPanel() {
    show<ServerOpenActivityPanel>();
}

}  // namespace morvex
