// The ten-kill gauntlet: ten opponents in a row with one team, the award of a run's kills and three boxes.
#pragma once

#include "client/logic/arena/arena_tab.h"
#include "client/model/general.h"
#include "client/net/reply.h"

namespace protocol {
class ArenaTenBattleRequest;
class ArenaTenBattleResponse;
class ArenaTenBattleResultResponse;
class ArenaTenAwardResponse;
class ArenaTenBoxResponse;
class ArenaTenInfoResponse;
class ArenaTenResetResponse;
}  // namespace protocol

namespace morvex {

class UIFormation;

class ArenaTenPanel : public ArenaTabPanel {
public:
    ArenaTenPanel();

private:
    template <class Body>
    void onInitCallback(const Reply<Body>& reply);
    template <class Body>
    void updateData(const Body& data);
    template <class Opponents>
    void showOpponents(const Opponents& opponents, std::int64_t killCount);
    void showAward(bool isGetAward, bool isChallenged, std::int64_t killCount);
    void showBoxes(const std::array<bool, 3>& shut);
    void showResets(std::int64_t refreshCount);

    void requestInfo() const override;
    void showFormation();
    void startRun(UIFormation& picker);
    protocol::ArenaTenBattleRequest roundRequest(std::int64_t battleId) const;
    void onBattleCallback(const Reply<protocol::ArenaTenBattleResponse>& reply);
    void onBattleResultCallback(const Reply<protocol::ArenaTenBattleResultResponse>& reply);
    void onAwardResultCallback(const Reply<protocol::ArenaTenAwardResponse>& reply);
    void onBoxResultCallback(const Reply<protocol::ArenaTenBoxResponse>& reply);

    /// The team of the run, which every round sends again.
    std::vector<General> generals;
    int boxId = 0;
    engine::Weak<UIFormation> _uiFormation;
};

}  // namespace morvex
