/*
 * Opens the team picker for an event fight and, once the server accepts, starts the battle with
 * the settings that all such fights share, leaving the subclass to send the request in between.
 */
#include "client/logic/adEvent/fight_event_panel.h"

#include "client/game.h"
#include "client/widgets/messages.h"
#include "client/widgets/overlays.h"

namespace morvex {

FightEventPanel::FightEventPanel(std::string viewName, const std::string& layoutFile, int order, std::int64_t eventId)
    : EventPanel(std::move(viewName), layoutFile, order, eventId) {
    hostFights();
}

void FightEventPanel::openFormation(FormationOptions options, std::function<void(UIFormation&)> start) {
    // An event that is over offers no fight.
    if (hasEnded()) return tips("事件已结束");
    options.startBtnText = "开始\n战斗";
    options.scope = *this;
    options.onStart = [this, start = std::move(start)](UIFormation& picker) {
        // Asked a second time because the event can end while the picker is open.
        if (hasEnded()) return tips("事件已结束");
        if (picker.requireMembers()) start(picker);
    };
    formation = show<UIFormation>(std::move(options));
}

// Callers set only what is particular to their event, such as an owner or npc id; the fields
// assigned here overwrite theirs.
void FightEventPanel::showFight(const protocol::BattleData& data, BattleConfig::Kind kind, BattleOptions options) {
    options.moduleObj = this;
    options.totalRound = 1;
    options.treasureNum = 0;
    options.eventId = eventId;
    battlePanel.start(BattleConfig::BATTLE_TYPE_PVE, data, kind, std::move(options), formation.get());
}

}  // namespace morvex
