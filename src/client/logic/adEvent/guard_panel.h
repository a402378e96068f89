// The guard event: one of the bandits who have broken into the guild's compound, fought by a whole team.
#pragma once

#include "client/logic/adEvent/fight_event_panel.h"
#include "proto/ad_event.pb.h"
#include "proto/gang.pb.h"

namespace morvex {

class GuardPanel : public FightEventPanel {
public:
    GuardPanel(std::int64_t eventId, protocol::GuardNpcData npc);

    void onBattleResultCallback(const Reply<protocol::GuardBattleResultResponse>& reply) override;

private:
    void lookAgain() override;
    void onInit(const Reply<protocol::GuardUIResponse>& reply);
    void onBattle(const Reply<protocol::GuardBattleResponse>& reply);
    void startFight(UIFormation& picker);

    const protocol::GuardNpcData npcData;
};

}  // namespace morvex
