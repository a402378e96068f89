#include "client/logic/arena/arena_tab.h"

#include <fmt/format.h>

#include "client/battle/battle.h"
#include "client/game.h"
#include "client/public/lookups.h"
#include "client/widgets/panel.h"
#include "proto/battle_data.pb.h"

namespace morvex {

ArenaTabPanel::ArenaTabPanel(const std::string& layoutFile) : root_(*addChild(Panel::createByJson(layoutFile)).root) {
    setAnchor(engine::anchor::kBottomLeft);
    setContentSize(root_.contentSize());
}

void ArenaTabPanel::showFight(const protocol::BattleData& data, BattleConfig::Kind kind, BattleOptions options,
                              engine::Node* picker) {
    if (game().battleMain) game().battleMain->close();
    if (picker) picker->close();
    options.moduleObj = this;
    battlePanel = Battle::create(BattleConfig::BATTLE_TYPE_PVP, data.attacker(), data.defender(), kind, data.id(),
                                 std::move(options));
}

void ArenaTabPanel::abandonFight() {
    if (Battle* battle = battlePanel.get()) battle->abandon();
}

std::string awardsText(const std::vector<tables::Award>& awards) {
    std::vector<std::string> parts;
    for (const tables::Award& award : awards)
        parts.push_back(fmt::format("{}*{}", utils::getItemName(award.id), award.amount));
    return fmt::format("{}", fmt::join(parts, " "));
}

}  // namespace morvex
