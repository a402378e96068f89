// One area of the territory war: a landscape twice the window's size that the finger drags, with its cities, their
// markers and strips, the lord's side panel and the income dialog.
#pragma once

#include <cstdint>
#include <map>

#include "client/base/globals.h"
#include "client/net/reply.h"
#include "client/views.h"
#include "proto/gang_war.pb.h"

namespace protocol {
class GangCityGainRewardResponse;
}

namespace tables {
struct CityRow;
}

namespace engine {
class Label;
}

namespace morvex {

class Dialog;

class AreaMapLayer : public AreaMapView {
public:
    explicit AreaMapLayer(int areaId);

    engine::Node& part(int number) override { return *parts_.at(number - 1); }

protected:
    void onEnter() override;
    /// Takes the information layer beside it out too.
    void leave() override;
    void onClosed() override;

private:
    void createAreaLayer();
    void placeEventFigures();
    void bindDrag();
    void hideStrips();
    void onCityTapped(engine::Node& slot, const tables::CityRow& city);
    void createMsgLayer();
    void showCityInfo(const tables::CityRow& city);
    void showRewardInfo();
    void fillRewardBoxes();
    void loadAreaInfo();
    void handleAreaInfo(const Reply<protocol::GangAreaInfoResponse>& reply);
    void updateRewardPanel(const Reply<protocol::GangCityGainRewardResponse>& reply);
    void markCities(const google::protobuf::RepeatedField<std::int64_t>& ids, int tag);

    int areaId_;
    std::map<int, const tables::CityRow*> cities_;
    engine::Node* land_ = nullptr;
    std::vector<engine::Node*> parts_;
    std::map<int, engine::Node*> cityBtns;
    std::map<int, protocol::AreaCityData> cityInfo;
    std::vector<int> myCity, allianceCity, canAttackCity;
    /// The information layer; it lives in the running scene, beside the map.
    engine::Weak<engine::Node> msgLayer_;
    bool hasReport_ = false;
    engine::Node* top_ = nullptr;
    engine::Node* bottom_ = nullptr;
    engine::Label* prestige_ = nullptr;
    engine::Weak<Dialog> rewardDialog_;
    bool isOpening_ = false;
};

}  // namespace morvex
