// The guild's warehouse: its funds and materials against their caps, the search for a warehouse to raid, and the raid.
#pragma once

#include "client/battle/battle_module.h"
#include "client/battle/fight_slot.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "engine/core/scheduler.h"

namespace protocol {
class GangRobResponse;
class GangRobResearchResponse;
class GangRobResultResponse;
class GangWareHouseInfoResponse;
}  // namespace protocol

namespace morvex {

class Battle;
class UIFormation;

class GangWareHousePanel : public Screen, public BattleModule {
public:
    GangWareHousePanel();

    /// The expected output of each material: "216" for a band, "3168/3600" for a guild raided twice today.
    static std::string expectedOutput(std::int64_t robId, int animyLevel, std::int64_t animyCount);
    static std::string raidCount(std::int64_t myCount);

    /// The handler of "GangRobResult": the fight does not hand it on.
    void onBattleResultCallback(const Reply<protocol::GangRobResultResponse>& reply);

private:
    template <class Stocks>
    void drawStocks(const Stocks& stocks);
    void onInfoCallback(const Reply<protocol::GangWareHouseInfoResponse>& reply);
    void onResearchCallback(const Reply<protocol::GangRobResearchResponse>& reply);
    void onRobCallback(const Reply<protocol::GangRobResponse>& reply);

    void search();
    void playSearch();
    void showTarget(const protocol::GangRobResearchResponse& target);
    void showFormation();
    /// Back to the look of no target: only the search button.
    void clearTarget();

    engine::Widget& root_;
    engine::Widget& btnSearch;
    engine::Widget& btnAgain;
    engine::Widget& btnRob;
    std::int64_t robId = 0;
    int level = 0;
    /// The lord's contribution and the guild's wood as last drawn: what a raid's gains are counted from.
    std::int64_t contribution = 0;
    std::int64_t material = 0;
    bool isDrawn = false;
    engine::Weak<UIFormation> formation;
    FightSlot fight_;
    engine::Weak<engine::Node> magnifier;
    engine::Timer searchTimer;
    engine::Timer circleTimer;
};

}  // namespace morvex
