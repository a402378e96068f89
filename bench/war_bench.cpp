/*
 * Measures the frames of an area map under a steady drag. The driver logs in and reaches the world
 * map before the layer opens, and the touch begins before the loop. Each iteration moves the
 * finger, then times the director's step and draw alone.
 */
#include "bench/measure.h"
#include "client/game.h"
#include "client/logic/gang/war/area_map_layer.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/widgets/screen.h"
#include "engine/director.h"
#include "engine/graphics/draw_list.h"
#include "engine/scene/input.h"
#include "localserver/rules/veteran.h"
#include "tests/support/game_driver.h"

namespace bench {
namespace {

using namespace morvex;

struct Driver : testkit::GameDriver {
    using GameDriver::beforeStep;

    void enterWorld() {
        logInAs(localserver::kVeteran);
        morvex::scene().enterGangWorldScene();
        waitUntil("the world map", [] { return static_cast<bool>(screens::shown().worldMap); });
        wait(1);
    }
};

/// One step and draw list of an area map while a finger drags its land back and forth.
void areaFrame(benchmark::State& state) {
    Driver driver;
    driver.enterWorld();
    show<AreaMapLayer>(2002);
    driver.wait(1);
    engine::Input& input = engine::director().input();
    engine::Vec2 finger{900, 300};
    input.touchBegan(finger);
    engine::DrawList list;
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        // Turns round every 120 frames: x falls from 900 to 180, then climbs back to 900, so the
        // finger stays within that range.
        finger.x += (frame++ / 120 % 2 == 0) ? -6 : 6;
        input.touchMoved(finger);
        // Called directly, since the timed part steps the director and not the driver; its own
        // cost stays out of the sample.
        driver.beforeStep();
        frames.push_back(millisecondsOf([&] {
            engine::director().step();
            engine::director().draw(list);
        }));
        list.clear();
    }
    input.touchEnded(finger);
    state.counters["area_frame_ms"] = percentile(frames, 0.99);
}
BENCHMARK(areaFrame)->Iterations(1200);

}  // namespace
}  // namespace bench
