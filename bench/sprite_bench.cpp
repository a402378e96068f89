#include "bench/measure.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/scene/action.h"
#include "engine/scene/sprite.h"
#include "tests/support/engine_driver.h"

namespace bench {
namespace {

using namespace engine;

constexpr int kSprites = 2000;
constexpr float kSide = 32;
constexpr Vec2 kSpeed{20, 10};

Vec2 startOf(int sprite) {
    return {40.0 + sprite % 50 * 22, 40.0 + sprite / 50 * 15};
}

void fillByHand(std::vector<DrawList::Quad>& quads, double seconds) {
    constexpr Pixel kPlain{255, 255, 255, 255};
    for (int i = 0; i < kSprites; ++i) {
        const Vec2 centre = startOf(i) + kSpeed * seconds;
        const float x = centre.x - kSide / 2, y = centre.y - kSide / 2, u = i % 2 * 0.5f;
        quads[i] = {{{x, y, u, 1, kPlain},
                     {x + kSide, y, u + 0.5f, 1, kPlain},
                     {x + kSide, y + kSide, u + 0.5f, 0, kPlain},
                     {x, y + kSide, u, 0, kPlain}}};
    }
}

/// A frame of moving sprites through the scene graph, its step and its draw list, over filling the same quads into a
/// bare draw list by hand; both in the thread's own processor time, and neither drawn, so that the figure is the scene
/// graph's and not the renderer's.
void sceneOverhead(benchmark::State& state) {
    testkit::EngineDriver driver;
    driver.addPicture("sheet.png", 2 * kSide, kSide, {100, 60, 30, 200});
    driver.addResource("sheet.plist", R"(<frames><frame name="0" x="0" y="0" w="32" h="32"/>
                                                 <frame name="1" x="32" y="0" w="32" h="32"/></frames>)");
    director().spriteFrames().addSheet("sheet.plist");
    const auto texture = director().spriteFrames().get("0").texture;
    for (int i = 0; i < kSprites; ++i) {
        auto& sprite = driver.scene().add<Sprite>(std::to_string(i % 2));
        sprite.setPosition(startOf(i));
        sprite.runAction(act::moveBy(100, kSpeed * 100));
    }

    DrawList list;
    std::vector<DrawList::Quad> quads(kSprites);
    std::vector<double> graph, byHand;
    for (auto _ : state) {
        graph.push_back(processorMillisecondsOf([&] {
            director().step();
            director().draw(list);
        }));
        byHand.push_back(processorMillisecondsOf([&] {
            fillByHand(quads, director().scheduler().now());
            list.clear();
            list.append(texture.get(), quads);
        }));
    }
    state.counters["scene_graph_us"] = percentile(graph, 0.5) * 1e3;
    state.counters["scene_bare_us"] = percentile(byHand, 0.5) * 1e3;
    state.counters["scene_overhead_x"] = percentile(graph, 0.5) / percentile(byHand, 0.5);
}
BENCHMARK(sceneOverhead)->Iterations(400);

}  // namespace
}  // namespace bench
