// The hub between all other screens: the city map under the HUD.
#pragma once

#include "engine/scene/layer.h"

namespace morvex {

/// Loads its sheets behind the loading screen, then builds a new map and a new HUD. Their timers and reply handlers
/// end with the scene.
class MainScene : public engine::Scene {
public:
    MainScene();

protected:
    void onEnter() override;
    void onExit() override;

private:
    void buildCity();
};

}  // namespace morvex
