// A started client that shows nothing but a plain backdrop, for trying its building blocks one by one.
#pragma once

#include "tests/support/game_driver.h"

namespace testkit {

class ToolkitDriver : public GameDriver {
public:
    ToolkitDriver() {
        startUp();
        engine::director().replaceScene(std::make_shared<engine::Scene>());
        scene().add<engine::LayerColor>(engine::Color{58, 70, 78});
    }
};

}  // namespace testkit
