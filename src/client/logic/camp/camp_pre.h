// The dialog of one campaign stage, from which it is fought round by round, swept or reset.
#pragma once

#include "client/battle/battle_module.h"
#include "client/battle/fight_slot.h"
#include "client/model/general.h"
#include "client/model/records.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"

namespace protocol {
class BattleRequest;
class BattleResponse;
class ResetBattleCountResponse;
class SaoDangResponse;
}  // namespace protocol

namespace tables {
struct CampRow;
}

namespace morvex {

class Battle;
class UIFormation;

class CampPre : public Screen, public BattleModule {
public:
    /// The record is null for a stage that has never been cleared.
    CampPre(const tables::CampRow& stage, const CampRecord* record);

    void close() override;
    void onBattleResultCallback(const Reply<protocol::BattleResultResponse>& reply) override;

private:
    void showProgress(const CampRecord* record);
    void showCount(std::int64_t count);
    void showSweepGroup();
    void showEnemies();
    void showDrops();

    void onFightTapped();
    void startFight(UIFormation& picker);
    protocol::BattleRequest roundRequest(std::int64_t battleId) const;
    void onBattle(const Reply<protocol::BattleResponse>& reply);
    void endFight(const Reply<protocol::BattleResultResponse>& reply);

    void onSaoDang(const Reply<protocol::SaoDangResponse>& reply);
    void onResetBattleCount(const Reply<protocol::ResetBattleCountResponse>& reply);

    const tables::CampRow& stage_;
    engine::Widget& root_;
    std::int64_t fightsLeft_ = 0;
    /// The team of the first round, which every later one sends again.
    std::vector<General> generals;
    engine::Weak<UIFormation> formation;
    RoundFight battlePanel;
};

}  // namespace morvex
