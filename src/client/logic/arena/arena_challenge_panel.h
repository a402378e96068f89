// The challenge rings: the lord sets up his own with one or three teams, a stake and a bout count, withdraws it, and
// attacks other lords' rings bout by bout.
#pragma once

#include "client/logic/arena/arena_tab.h"
#include "client/model/team.h"
#include "client/net/reply.h"
#include "proto/arena_data.pb.h"

namespace protocol {
class ArenaChallengeBattleRequest;
class ArenaChallengeBattleResponse;
class ArenaChallengeBattleResultResponse;
class ArenaChallengeGiveUpResponse;
class ArenaChallengeInfoResponse;
class ArenaSetChallengeResponse;
class ChallengeData;
}  // namespace protocol

namespace morvex {

class ChallengeFormation;

class ArenaChallengePanel : public ArenaTabPanel {
public:
    ArenaChallengePanel();

private:
    void updateData(const protocol::ArenaChallengeInfoResponse& data);
    std::unique_ptr<engine::Widget> ringCard(const protocol::ChallengeData& ring);

    void requestInfo() const override;
    void showFormation();
    void showBattleFormation();
    protocol::ArenaChallengeBattleRequest boutRequest(std::int64_t battleId) const;

    void onInitCallback(const Reply<protocol::ArenaChallengeInfoResponse>& reply);
    void onSetCallback(const Reply<protocol::ArenaSetChallengeResponse>& reply);
    void onGiveUpCallback(const Reply<protocol::ArenaChallengeGiveUpResponse>& reply);
    void onBattleCallback(const Reply<protocol::ArenaChallengeBattleResponse>& reply);
    void onBattleResultCallback(const Reply<protocol::ArenaChallengeBattleResultResponse>& reply);

    /// The ring last chosen for an attack.
    std::int64_t roleId = 0;
    int type = 1;
    std::int64_t money = 0;
    std::int64_t killCount = 0;
    /// The attacker's three teams, kept for every bout.
    std::array<Team, 3> formation;
    int myRoundId = 1;
    int animyRoundId = 1;
    std::vector<protocol::ArenaRecordData> records_;
    engine::Weak<ChallengeFormation> _uiFormation;
};

}  // namespace morvex
