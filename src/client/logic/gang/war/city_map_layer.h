// One city of the territory war: its owner, buildings and their strength, what it yields and when, who challenges
// it, and the one action that the lord may take on it.
#pragma once

#include "client/battle/battle_module.h"
#include "client/battle/fight_slot.h"
#include "client/model/team.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "proto/city_data.pb.h"
#include "proto/gang_war.pb.h"

namespace tables {
struct CityRow;
}

namespace engine {
class Label;
class LoadingBar;
}  // namespace engine

namespace morvex {

class Battle;
class Dialog;
class UIFormation;

// A battle module as well as a screen: FightSlot gets this layer as moduleObj, and the two result
// handlers are the BattleModule overrides.
class CityMapLayer : public Screen, public BattleModule {
public:
    explicit CityMapLayer(int cityId);

    void close() override;
    /// Redraws the screen from a reply's city record.
    void updateInfo(const protocol::CityInfo& cityInfo);
    // index counts from 1, like the names of the building widgets.
    void buildingClickHandle(int index);

    void onPersonalGangBattleResult(const Reply<protocol::GangPersonalBattleResultResponse>& reply) override;
    void onGangBattleResult(const Reply<protocol::GangBattleResultResponse>& reply) override;

protected:
    void onEnter() override;

private:
    void buildBuildings();
    void showIncome();
    void showChallenger();
    void showStartButton();
    void showCountyCost();
    void showDeclarationCost();
    // label must live until timer is cancelled or replaced.
    void startCountdown(engine::Label& label, long long seconds, std::string prefix, engine::Timer& timer);
    void loadCity();

    void startPersonalCityBattle();
    void declarGangCityBattle();
    void startGangCityBattle();
    void garrisonGangCity();
    void garrisonCountyBuilding(int index);
    void openPicker(std::string title, Team preset, bool helper, std::function<void(UIFormation&)> onStart);

    void onGangCityInfo(const Reply<protocol::GangCityInfoResponse>& reply);
    void onGangPersonalCityBattle(const Reply<protocol::GangPersonalCityBattleResponse>& reply);
    void onGangCityBattle(const Reply<protocol::GangCityBattleResponse>& reply);
    void onGangCityDeclar(const Reply<protocol::GangCityDeclarResponse>& reply);
    void onGangFormationSave(const Reply<protocol::GangFormationSaveResponse>& reply);
    void refuseRound(const std::string& errorCode);

    // Refers to the config table and is not owned.
    const tables::CityRow& _cfgCity;
    engine::Widget& root_;
    int _cityId;
    // Empty until the first reply; the show methods require it.
    std::optional<protocol::CityInfo> _cityInfo;
    // Above 0 while an attack waits to be resumed.
    std::int64_t _pauseBattleId = 0;
    // Above 0 when an attack needs the detour question.
    std::int64_t helpNum = 0;
    // Line-up text of the running attack, sent again with each round.
    std::string fightFormation;
    // Weak, because the picker can be closed by the player at any time.
    engine::Weak<UIFormation> _uiFormation;
    FightSlot battlePanel;
    engine::Weak<Dialog> buildingDef;
    // One entry for each building, null where a county has none; the bars belong to root_.
    std::vector<engine::LoadingBar*> bars_;
    // Payout and challenge countdowns, which can run together.
    engine::Timer coolDown, coolDown2;
};

}  // namespace morvex
