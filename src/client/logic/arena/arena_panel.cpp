/*
 * Holds the tab buttons and swaps the panel shown beneath them. The constructor wires each tab to
 * selectTab and then calls it for the requested tab, so opening and tapping pass through the same
 * level check. selectTab removes the old panel, recolours the labels and puts a freshly built
 * panel in its place; nothing of a tab's state is kept here between visits.
 */
#include "client/logic/arena/arena_panel.h"

#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/arena/arena_challenge_panel.h"
#include "client/logic/arena/arena_rank_panel.h"
#include "client/logic/arena/arena_ten_panel.h"
#include "client/widgets/color.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "rules/gates.h"

namespace morvex {

using namespace engine;

namespace {

using screens::ArenaTab;

// A new tab needs an entry here and a case in both widgetsOf and createTab; levelOf would open it
// from level 0 unless given a case too.
constexpr std::array kTabs = {ArenaTab::Rank, ArenaTab::Ten, ArenaTab::Challenge};

struct TabWidgets {
    const char* selected;
    const char* unselected;
    const char* label;
};

/// The layout keeps the old spelling of the ring's label.
TabWidgets widgetsOf(ArenaTab tab) {
    switch (tab) {
        case ArenaTab::Rank: return {"Button_rank_select", "Button_rank_unselect", "Label_rank"};
        case ArenaTab::Ten: return {"Button_ten_select", "Button_ten_unselect", "Label_ten"};
        case ArenaTab::Challenge: return {"Button_challenge_select", "Button_challenge_unselect", "Label_challege"};
    }
    throw std::invalid_argument("no such arena tab");
}

std::unique_ptr<Node> createTab(ArenaTab tab) {
    switch (tab) {
        case ArenaTab::Rank: return std::make_unique<ArenaRankPanel>();
        case ArenaTab::Ten: return std::make_unique<ArenaTenPanel>();
        case ArenaTab::Challenge: return std::make_unique<ArenaChallengePanel>();
    }
    return {};
}

}  // namespace

Weak<Node> ArenaPanel::childPanel;

ArenaPanel::ArenaPanel(ArenaTab tab)
    : Screen("ArenaPanel"), root_(addPanel("GUI/arena.ExportJson")), content_(root_.find("Panel_main")) {
    anchors().Btn_Area_Ten = root_.find<Widget>(widgetsOf(ArenaTab::Ten).selected);
    anchors().Btn_Area_Challenge = root_.find<Widget>(widgetsOf(ArenaTab::Challenge).selected);
    hostFights();
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (const ArenaTab each : kTabs) {
        tabs_.add(each, root_.find<Widget>(widgetsOf(each).selected), root_.find<Widget>(widgetsOf(each).unselected),
                  [this, each] { selectTab(each); });
    }
    selectTab(tab);
    game().finishGuideStep(GuideFinish::ArenaOpened);
}

int ArenaPanel::levelOf(ArenaTab tab) {
    switch (tab) {
        case ArenaTab::Ten: return rules::kGauntletLevel;
        case ArenaTab::Challenge: return rules::kRingLevel;
        default: return 0;
    }
}

void ArenaPanel::selectTab(ArenaTab tab) {
    // The check comes before any change, so a refusal leaves the current tab and its panel as they
    // were.
    if (game().role->level < levelOf(tab)) return tips(fmt::format("{}级开放", levelOf(tab)));
    tabs_.show(tab);
    // The handle is static and shared by every hub, so the old panel may hang in another one,
    // which clearing this hub's content would not reach.
    if (Node* old = childPanel.get()) old->removeFromParent();
    content_.removeAllChildren();
    for (const ArenaTab each : kTabs) {
        auto& label = root_.find<Label>(widgetsOf(each).label);
        // Starts from the label's present style, so that only colour and shadow change.
        TextStyle style = label.style();
        style.color = each == tab ? color::yellow : color::gray;
        style.shadow = true;
        label.setStyle(style);
    }
    Node& child = content_.addChild(createTab(tab));
    child.setPosition({0, 0});
    childPanel = child;
}

void screens::openArenaPanel(ArenaTab tab) {
    show<ArenaPanel>(tab);
}

}  // namespace morvex
