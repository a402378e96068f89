/*
 * Gives the tabs a loaded layout whose size they take on, and one way to end a reply: retake()
 * stores the new lord first and only then asks for the tab's state.
 */
#include "client/logic/arena/arena_tab.h"

#include <fmt/format.h>

#include "client/game.h"
#include "client/lookups.h"
#include "client/widgets/panel.h"

namespace morvex {

ArenaTabPanel::ArenaTabPanel(const std::string& layoutFile) : root_(*addChild(Panel::createByJson(layoutFile)).root) {
    setAnchor(engine::anchor::kBottomLeft);
    setContentSize(root_.contentSize());
}

void ArenaTabPanel::retake(const protocol::RoleData& lord) const {
    game().takeRole(lord);
    requestInfo();
}

// An empty list gives an empty string.
std::string awardsText(const std::vector<tables::Award>& awards) {
    std::vector<std::string> parts;
    for (const tables::Award& award : awards)
        parts.push_back(fmt::format("{}*{}", utils::getItemName(award.id), award.amount));
    return fmt::format("{}", fmt::join(parts, " "));
}

}  // namespace morvex
