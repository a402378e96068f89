/*
 * Holds the guild window together: one content area shows either the member tab or the compound
 * tab, and the window closes itself once the player has left or disbanded the guild. selectTab
 * destroys the old panel and builds a new one, so each visit to a tab loads its data afresh.
 * Static weak handles let code outside the window reach the active tab and the red dot without
 * owning them.
 */
#include "client/logic/gang/guild/gang_panel.h"

#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/gang/guild/gang_building_panel.h"
#include "client/logic/gang/guild/gang_member_panel.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/overlays.h"
#include "client/widgets/touch.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Vec2 kMarkInset{10, 10};

// Each tab has two widgets, one per look, such as Button_tab_1_select and Button_tab_1_unselect.
Widget& tabLook(Widget& root, int tab, bool selected) {
    return root.find<Widget>(fmt::format("Button_tab_{}_{}", tab, selected ? "select" : "unselect"));
}

}  // namespace

Weak<Widget> GangPanel::childPanel;
Weak<Node> GangPanel::mark;

GangPanel::GangPanel() : Screen("GangPanel"), root_(addPanel("GUI/gang.ExportJson")) {
    dispatcher().on(this, &GangPanel::onNetCallback<protocol::GangDisbandResponse>);
    dispatcher().on(this, &GangPanel::onNetCallback<protocol::GangLeaveResponse>);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (int tab = 1; tab <= kTabs; ++tab) {
        Widget& chosen = tabLook(root_, tab, true);
        chosen.setBright(false);
        tabs_.add(tab, chosen, tabLook(root_, tab, false), [this, tab] { selectTab(tab); });
    }
    selectTab(kMembers);
    // The dot sits on the unselected look of the compound tab, 10 in from its upper right corner,
    // so it hides together with that look when the tab is chosen.
    if (!game().role->isPray) {
        Widget& look = tabLook(root_, kBuildings, false);
        const Size size = look.contentSize();
        mark = utils::addAt(look, utils::getImage("UI/mark_red.png"), Vec2{size.width, size.height} - kMarkInset);
    }
}

void GangPanel::selectTab(int tab) {
    // Returns before anything changes, so the current tab keeps both its highlight and its
    // content.
    if (tab == kEvent) return tips("敬请期待");
    tabs_.show(tab);
    // Removing the old tab ends its reply handlers before the new one registers its own.
    Widget& content = root_.find<Widget>("Panel_content");
    content.removeAllChildren();
    std::unique_ptr<Widget> panel;
    if (tab == kMembers) {
        panel = std::make_unique<GangMemberPanel>();
    } else {
        panel = std::make_unique<GangBuildingPanel>();
    }
    childPanel = content.addChild(std::move(panel));
}

// The content is removed before the base class closes, and both static handles are reset, so
// refreshGangCompound finds no tab afterwards. A second call does nothing.
void GangPanel::close() {
    if (!parent()) return;
    root_.find<Widget>("Panel_content").removeAllChildren();
    childPanel = {};
    mark = {};
    Screen::close();
}

// Serves both leaving and disbanding, which end alike for the player: no window and guild id 0. A
// refusal changes neither.
template <class Response>
void GangPanel::onNetCallback(const Reply<Response>& reply) {
    if (!succeeded(reply)) return;
    close();
    game().role->gangId = 0;
}

void screens::openGangPanel() {
    show<GangPanel>();
}

// Does nothing when no window is open or the member tab is active: the cast gives null in both
// cases.
void screens::refreshGangCompound() {
    if (auto* compound = dynamic_cast<GangBuildingPanel*>(GangPanel::childPanel.get())) compound->refresh();
}

}  // namespace morvex
