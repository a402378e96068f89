// The ranking arena: three opponents near the lord's rank, five challenges a day with a cool-down between two, and
// the defence team that other lords fight.
#pragma once

#include <array>

#include "client/logic/arena/arena_tab.h"
#include "client/model/team.h"
#include "client/net/reply.h"
#include "engine/core/scheduler.h"
#include "engine/ui/label.h"
#include "proto/arena_data.pb.h"

namespace protocol {
class ArenaRankBattleResponse;
class ArenaRankBattleResultResponse;
class ArenaRankBuyCountResponse;
class ArenaRankCleanCoolDownResponse;
class ArenaRankInfoResponse;
class ArenaSaveFormationResponse;
}  // namespace protocol

namespace morvex {

class UIFormation;

class ArenaRankPanel : public ArenaTabPanel {
public:
    ArenaRankPanel();

private:
    template <class Body>
    void updateRank(const Body& data);
    void showRow(int row, const protocol::ArenaData* opponent);
    void startCoolDown(std::int64_t seconds);
    void stopCoolDown();
    void requestInfo() const override;
    void onChallengeTapped(std::int64_t opponentId);
    void updateFamation();

    void showFormation();
    void showBattleFormation(std::int64_t opponentId);

    void onInitCallback(const Reply<protocol::ArenaRankInfoResponse>& reply);
    void onFormationCallback(const Reply<protocol::ArenaSaveFormationResponse>& reply);
    void onBattleCallback(const Reply<protocol::ArenaRankBattleResponse>& reply);
    void onResultCallback(const Reply<protocol::ArenaRankBattleResultResponse>& reply);
    void onCleanCallback(const Reply<protocol::ArenaRankCleanCoolDownResponse>& reply);
    void onBuyCallback(const Reply<protocol::ArenaRankBuyCountResponse>& reply);

    /// The saved defence team, as the pickers get it.
    Team formation;
    /// The three opponent rows, the top one first.
    std::array<engine::Widget*, 3> panelList{};
    engine::Label& labelRank;
    engine::Label& labelCount;
    engine::Label& integral;
    engine::Label& labelTime;
    /// True while no cool-down runs.
    bool coolDown = true;
    std::int64_t count = 0;
    std::int64_t resetCount = 0;
    std::int64_t animyId = 0;
    std::vector<protocol::ArenaRecordData> records_;
    engine::Timer countdown_;
    engine::Weak<UIFormation> _uiFormation;
};

}  // namespace morvex
