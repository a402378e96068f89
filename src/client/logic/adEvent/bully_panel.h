// The street bully: one general against the bully's army, for the ingots that he has taken from the street.
#pragma once

#include "client/logic/adEvent/fight_event_panel.h"
#include "proto/ad_event.pb.h"

namespace morvex {

class BullyPanel : public FightEventPanel {
public:
    explicit BullyPanel(std::int64_t eventId);
    void close() override;

    void onBattleResultCallback(const Reply<protocol::BullyBattleResultResponse>& reply) override;

private:
    void lookAgain() override;
    void onInit(const Reply<protocol::BullyUIResponse>& reply);
    void onBattle(const Reply<protocol::BullyBattleResponse>& reply);
    void startDuel(UIFormation& picker);

    int armyId = 0;
};

}  // namespace morvex
