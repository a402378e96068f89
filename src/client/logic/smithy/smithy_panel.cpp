/*
 * Runs the smithy window, which holds a single tab panel at a time inside host_. A tap on a tab
 * button reaches selectTab, which marks the button pair, clears the host and builds the new panel
 * through makeTab. childPanel then refers to that panel without owning it.
 */
#include "client/logic/smithy/smithy_panel.h"

#include "client/game.h"
#include "client/logic/smithy/equip_compose_panel.h"
#include "client/logic/smithy/gem_compose_panel.h"
#include "client/logic/smithy/kits_meter_panel.h"
#include "client/logic/smithy/unseal_panel.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/director.h"

namespace morvex {

using namespace engine;

namespace {

// In the order of SmithyPanel::Tab, whose values start at 1, so KitBags, 3, reads entry 2.
constexpr const char* kTabNames[] = {"unseal", "compose", "kits", "gem"};

std::string buttonOf(SmithyPanel::Tab tab, bool selected) {
    return fmt::format("Button_{}_{}", kTabNames[static_cast<int>(tab) - 1], selected ? "selected" : "unselected");
}

// A new tab needs a case here, a name in kTabNames and an entry in the constructor's loop.
std::unique_ptr<SmithyTab> makeTab(SmithyPanel::Tab tab, SmithyPanel& smithy) {
    switch (tab) {
        case SmithyPanel::Tab::Unseal: return std::make_unique<UnsealPanel>();
        case SmithyPanel::Tab::Compose: return std::make_unique<EquipComposePanel>(smithy);
        case SmithyPanel::Tab::KitBags: return std::make_unique<KitsMeterPanel>();
        case SmithyPanel::Tab::KitCompose: return std::make_unique<GemComposePanel>();
    }
    return nullptr;
}

}  // namespace

Weak<SmithyTab> SmithyPanel::childPanel;

SmithyPanel::SmithyPanel()
    : Screen("SmithyPanel"), root_(addPanel("GUI/smith.ExportJson")), host_(root_.find("Panel_host")) {
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (const Tab tab : {Tab::Unseal, Tab::Compose, Tab::KitBags, Tab::KitCompose}) {
        tabs_.add(tab, root_.find<Widget>(buttonOf(tab, true)), root_.find<Widget>(buttonOf(tab, false)),
                  [this, tab] { selectTab(tab); });
    }
    selectTab(Tab::Unseal);
}

void SmithyPanel::close() {
    Screen::close();
}

void SmithyPanel::selectTab(Tab tab) {
    tabs_.show(tab);
    // The old tab goes before the next is built, so any state it held is lost on switching.
    host_.removeAllChildren();
    std::unique_ptr<SmithyTab> panel = makeTab(tab, *this);
    childPanel = utils::addAt(host_, std::move(panel), {20, 20}, anchor::kBottomLeft);
}

void screens::openSmithyPanel() {
    show<SmithyPanel>();
}

}  // namespace morvex
