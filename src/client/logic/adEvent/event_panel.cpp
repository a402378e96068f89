/*
 * Supplies what the event panels have in common and leaves the request itself to each subclass
 * through lookAgain. A subclass sends its request, fills the frame from the reply and calls
 * startCountdown. At zero the countdown calls lookAgain once and stops, so it is the next reply
 * that starts it again. takeEnding breaks this cycle when the server reports that the event is
 * over.
 */
#include "client/logic/adEvent/event_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/icons/box.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/desc.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/director.h"
#include "engine/io/file_utils.h"
#include "engine/ui/label.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kFigureScale = 1.2;
constexpr double kFigureFoot = 30;
constexpr char kEventEndedText[] = "事件已结束";

}  // namespace

bool isKnownReward(int id) {
    // A currency is judged by its range alone; one outside it is unknown even if a table below has
    // that id.
    if (tables::isCurrency(id)) return id >= tables::kSilver && id <= tables::kPoints;
    return cfg().general.find(id) || cfg().prop.find(id) || cfg().equip.find(id) || cfg().kits.find(id);
}

EventPanel::EventPanel(std::string viewName, const std::string& layoutFile, int order, std::int64_t eventId)
    : Screen(std::move(viewName), order),
      mainPanel(addPanel(layoutFile)),
      eventId(eventId),
      timeLabel_(mainPanel.find<Label>("Label_time")) {
    utils::onClick(mainPanel.find<Widget>("Button_close"), [this] { close(); });
    timeLabel_.setText("");
}

void EventPanel::writeTalk(const std::string& text, double lineSpacing) {
    Node& talk = mainPanel.find("Panel_talk");
    talk.removeAllChildren();
    const Size size = talk.contentSize();
    double y = size.height - 18;
    for (auto& line : desc::getText(text, size.width - 40, color::black, 24)) {
        utils::addAt(talk, std::move(line), {20, y}, anchor::kTopLeft);
        y -= lineSpacing;
    }
}

void EventPanel::fillRewards(const std::vector<int>& cfgIds, double warMeritScale) {
    // Slots are numbered from 1 without gaps, and the first missing number ends the loop. Slots
    // beyond the list are emptied, so a shorter list leaves no old icons behind.
    for (int slot = 1; Widget* holder = mainPanel.tryFind<Widget>(fmt::format("Panel_reward_{}", slot)); ++slot) {
        holder->removeAllChildren();
        if (slot > std::ssize(cfgIds)) continue;
        const int id = cfgIds[slot - 1];
        if (!isKnownReward(id)) {
            cclog("a reward of the event %d has no row: %d", eventId, id);
            // The slot stays empty and later rewards keep their own places instead of moving up.
            continue;
        }
        box::Money money = box::getMoneyIcon(id);
        if (id == tables::kWarMerit) money.picture->setScale(warMeritScale);
        utils::addCentered(*holder, std::move(money.picture));
    }
}

void EventPanel::showFigure(int figureId) {
    Node& holder = mainPanel.find("Panel_figure");
    holder.removeAllChildren();
    // The file is checked before the armature is made. The holder is already empty by then, so an
    // earlier figure does not stay.
    if (!director().files().find(Armature::fileOf(std::to_string(figureId))))
        return cclog("the event %d has no figure %d", eventId, figureId);
    auto& figure = holder.add<Armature>(std::to_string(figureId));
    figure.setScale(kFigureScale);
    figure.setPosition({holder.contentSize().width / 2, kFigureFoot});
    figure.playWithIndex(0);
}

void EventPanel::startCountdown(std::int64_t leftTimeMs) {
    // A new reply may arrive while the old countdown runs; two timers would take off seconds twice
    // as fast.
    countdown_.cancel();
    leftTimeMs = std::max<std::int64_t>(leftTimeMs, 0);
    // Whole seconds are shown, rounded up, so that the last one ends when the time does.
    coolDown = (leftTimeMs + 999) / 1000;
    timeLabel_.setText("剩余时间：" + utils::getLenQueTime(coolDown));
    // The odd part of a second is spent first. For 2500 ms the label shows 3, turns to 2 after 0.5
    // s, and reaches 0 after 2.5 s.
    const std::int64_t fraction = leftTimeMs % 1000;
    countdown_ = timeLabel_.scheduleOnce(fraction > 0 ? fraction / 1000.0 : 1.0, [this] { tick(); });
}

void EventPanel::takeEnding(const std::string& errorCode) {
    // Other errors do not end the event, so the countdown goes on.
    if (errorCode != "EVENT_HAS_CLOSE" && errorCode != "EVENT_NOT_FOUND") return;
    ended_ = true;
    countdown_.cancel();
    timeLabel_.setText(kEventEndedText);
    if (auto* fight = mainPanel.tryFind<Widget>("Button_fight")) fight->setBright(false);
}

void EventPanel::tick() {
    coolDown = std::max<std::int64_t>(coolDown - 1, 0);
    timeLabel_.setText("剩余时间：" + utils::getLenQueTime(coolDown));
    if (coolDown == 0) return lookAgain();
    countdown_ = timeLabel_.scheduleOnce(1, [this] { tick(); });
}

}  // namespace morvex
