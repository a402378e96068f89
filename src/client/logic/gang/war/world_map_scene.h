// The entrance to the territory war: a scene of its own, with the nine areas on one picture of the world.
#pragma once

#include "client/net/reply.h"
#include "client/views.h"

namespace protocol {
class GangWorldInfoResponse;
}

namespace engine {
class Label;
class Widget;
}  // namespace engine

namespace morvex {

/// Loads its sheets behind the loading screen, then shows the map.
class WorldMapScene : public engine::Scene {
public:
    WorldMapScene();

protected:
    void onEnter() override;
    void onExit() override;
};

/// The map: each area a button in its shape, gated by the lord's level, labelled with its owner and challenger.
class WorldMapLayer : public WorldMapView {
public:
    WorldMapLayer();

    void close() override;
    /// Rewrites the badge from the lord.
    void refresh();
    void openHelp();
    void showPostInfoDialog();

protected:
    void onEnter() override;

private:
    void addBadge();
    void addAreas();
    void onAreaTapped(engine::Widget& button, int areaId);
    void handleWorldInfo(const Reply<protocol::GangWorldInfoResponse>& reply);
    void addCountdown(engine::Vec2 place, long long seconds);

    engine::Node& map_;
    engine::Label* tokens_ = nullptr;
    engine::Label* post_ = nullptr;
};

}  // namespace morvex
