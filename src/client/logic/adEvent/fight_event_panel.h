// The event panels whose offer is a fight: the boss, the street bully and the guard event's bandits.
#pragma once

#include "client/battle/battle.h"
#include "client/battle/battle_module.h"
#include "client/battle/fight_slot.h"
#include "client/error_code.h"
#include "client/logic/adEvent/event_panel.h"
#include "client/logic/formation/ui_formation.h"
#include "proto/battle_data.pb.h"

namespace morvex {

class FightEventPanel : public EventPanel, public BattleModule {
protected:
    /// It hosts fights.
    FightEventPanel(std::string viewName, const std::string& layoutFile, int order, std::int64_t eventId);

    /// The team picker with the start text of every event fight and no preset; its start sends nothing for an empty
    /// team.
    void openFormation(FormationOptions options, std::function<void(UIFormation&)> start);

    /// The start reply of a fight: a success closes the fight that ran and the picker and shows the new fight; a
    /// refusal shows its error, leaves the picker open and takes the player out of a fight that is over.
    template <class Response>
    void onFightStart(const Reply<Response>& reply, BattleConfig::Kind kind, BattleOptions options) {
        if (!battlePanel.refused(reply)) showFight(reply->battledata(), kind, std::move(options));
    }

    engine::Weak<UIFormation> formation;
    FightSlot battlePanel;

private:
    void showFight(const protocol::BattleData& data, BattleConfig::Kind kind, BattleOptions options);
};

}  // namespace morvex
