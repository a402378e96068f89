// The boss attack: a boss that its finder and the lords whom he invites wear down fight after fight, with the damage
// that each of them has done ranked beside it.
#pragma once

#include "client/logic/adEvent/fight_event_panel.h"
#include "proto/ad_event.pb.h"

namespace morvex {

class BossAttackPanel : public FightEventPanel {
public:
    BossAttackPanel(std::int64_t eventId, std::int64_t ownerId);
    void close() override;

    void onBattleResultCallback(const Reply<protocol::BossBattleResultResponse>& reply) override;

    /// The ranking shows at least this many rows, empty ones making up the difference.
    static constexpr int kLeastRankRows = 4;

private:
    void lookAgain() override;
    void onInit(const Reply<protocol::BossAttackUIResponse>& reply);
    void onShare(const Reply<protocol::BossAttackShareResponse>& reply);
    void onBattle(const Reply<protocol::BossBattleResponse>& reply);
    void startFight(UIFormation& picker);
    void drawRanking(const google::protobuf::RepeatedPtrField<protocol::BossDamage>& damageData);

    const std::int64_t ownerId;
};

}  // namespace morvex
