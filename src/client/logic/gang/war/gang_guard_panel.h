// The barracks of the guild compound: the lord's guard on duty and his guild-city garrisons, and the guards of all
// the guild's members.
#pragma once

#include "client/model/team.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "proto/gang_guard.pb.h"

namespace protocol {
class GangFormationSaveResponse;
}

namespace morvex {

class UIFormation;

/// The mine tab: one guard slot and one card per guild city.
class GangMyGuardPanel : public engine::Widget {
public:
    GangMyGuardPanel();

private:
    void updateMyGuard(const protocol::GeneralData& guard, std::int64_t silver, const std::string& time);
    void createGeneralPanel();
    void updateCityGuard(const google::protobuf::RepeatedPtrField<protocol::GarrisonCityData>& cities);
    void garrisonGangCity(int cityId, Team lineUp);

    void onInitMyGuard(const Reply<protocol::GangInitMyGuardResponse>& reply);
    void onAddGuard(const Reply<protocol::GangAddGuardResponse>& reply);
    void onRecallGuard(const Reply<protocol::GangRecallGuardResponse>& reply);
    void onAllCityInfo(const Reply<protocol::GangAllCityInfoResponse>& reply);
    void onFormationSave(const Reply<protocol::GangFormationSaveResponse>& reply);

    engine::Widget& root_;
    engine::Weak<UIFormation> picker_;
    engine::Weak<engine::Node> generalPanel_;
};

class GangGuardPanel : public Screen {
public:
    GangGuardPanel();

    void close() override;

private:
    enum class Tab { Mine, Members };

    void selectTab(Tab tab);
    void createGuardList(const Reply<protocol::GangInitAllGuardResponse>& reply);

    engine::Widget& root_;
    engine::Node& content_;
    std::optional<Tab> tab_;
    engine::Weak<GangMyGuardPanel> childPanel;
};

/// The lord's team among a city's garrisons: the last one whose first entry is his.
Team lineUpOf(const google::protobuf::RepeatedPtrField<protocol::CityBuildingData>& buildings, std::int64_t roleId);

}  // namespace morvex
