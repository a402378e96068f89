// The scrolling city: its land and buildings, its sky, its day and night and its weather.
#pragma once

#include <array>

#include "client/views.h"

namespace morvex {

class MapLayer : public CityMapView {
public:
    MapLayer();

    void refresh() override;
    void rotationPage(int page) override;
    engine::Node& part(int number) override { return *parts_.at(number - 1); }
    /// Starts the rain or the snow afresh.
    void weather();

    engine::Weak<engine::Node> btnShop2, btnRed;

private:
    static constexpr engine::Size kLandSize{2560, 720};
    enum Order { kSkyOrder = 1, kMoonOrder, kCloudOrder, kStarOrder, kLandOrder = 6, kMaskOrder, kDragOrder };

    // The land (map_layer.cpp)
    void buildLand();
    void bindBuildings();
    void addDecorations();
    void bindDrag();
    void refreshMerchant();

    // The sky (map_sky.cpp)
    void buildSky();
    engine::Node& addSkyBand(const std::string& frame, Order order);
    void addMoon(engine::Vec2 position);
    void addStars();
    void launchShootingStar();
    void buildNightMask();
    void fadeNight(bool night, double seconds);
    void watchForChange(bool toNight);
    void changeToNight();
    void changeToMorning();

    /// Takes the light of the hour at once, when the map was built before the hour was known.
    void settleLight();
    void addWindowLights();

    /// As it was when the map was built, or settled. The lights, the stars and the clouds keep to it.
    bool _isNight;
    /// The map was built before the first push told the hour.
    bool lightAwaited_ = false;
    engine::Weak<engine::Node> windows_;
    engine::Node* sky = nullptr;
    engine::Node* land = nullptr;
    engine::Node* _nightMask = nullptr;
    engine::Weak<engine::Node> _moon, particleSys1, particleSys2;
    std::array<engine::Node*, 3> parts_{};
    engine::Timer starSchedule;
    engine::Timer dayNightCheck_;

    /// The last touch dragged the land, and so was no tap.
    bool isTurn = false;
    /// The land's, when that touch began.
    double x = 0;
};

}  // namespace morvex
