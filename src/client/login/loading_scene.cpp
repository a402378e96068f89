/*
 * Queues the names of textures and armatures, loads the textures asynchronously while a bar counts
 * them, and does the remaining work in one go when the last has reported. The constructor runs the
 * whole chain: prepare fills the lists, start issues the loads, and their callbacks lead through
 * onProgress to onFinished. Tables, armatures, sprite sheets and the animation cache follow there,
 * and the caller's callback comes shortly after. The closing shutter is separate and runs only
 * when it is called.
 */
#include "client/login/loading_scene.h"

#include <fmt/core.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/login/animation_registry.h"
#include "client/login/startup_screen.h"
#include "client/quit.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "engine/animation/rig_cache.h"
#include "engine/audio/audio.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/io/file_utils.h"
#include "engine/scene/action.h"
#include "engine/scene/clipping_node.h"

namespace morvex {

using namespace engine;

namespace {

constexpr char kShade[] = "animations/shade.png";
constexpr int kGuiSheets = 6;
constexpr int kEffectSheets = 22;
constexpr int kFirstGeneral = 1001;
constexpr int kLastGeneral = 1050;

constexpr const char* kMusic[] = {"music/backGroundMusic/morning.ogg", "music/backGroundMusic/night.ogg",
                                  "music/backGroundMusic/btscene.ogg"};
constexpr const char* kMapSheets[] = {"GUI/MAP_MA~10.plist", "GUI/MAP_MA~11.plist", "GUI/WORLDM~10.plist",
                                      "GUI/NEWUIX~10.plist", "GUI/MAPUI-~10.plist"};

// Each sheet is wrapped on its own, so an error that trap catches costs that sheet and not the
// ones after it.
void addSheets() {
    SpriteFrameCache& frames = director().spriteFrames();
    for (const char* sheet : kMapSheets) trap([&] { frames.addSheet(sheet); });
    for (int i = 0; i < kGuiSheets; ++i) trap([&] { frames.addSheet(fmt::format("GUI/gui{}.plist", i)); });
    // A failed load still counts as progress in start, so the shade may be absent by now.
    if (director().textures().holds(kShade)) frames.addFrame("shade.png", kShade);
}

}  // namespace

std::unique_ptr<Scene> screens::makeLoadingScene(std::function<void()> onFinished) {
    return std::make_unique<LoadingScene>(std::move(onFinished));
}

LoadingScene::LoadingScene(std::function<void()> onFinishedCallback)
    : _onFinishedCallback(std::move(onFinishedCallback)) {
    game().viewName = "LoadingScene";
    // The background is named from the root of the installation.
    director().files().addSearchPath(".");
    // The screen has to exist before start, because onProgress writes to it.
    _layer = &add<StartupScreen>("res/public/loading_bg.png");
    _layer->showText("loading...");
    prepare();
    start();
    addBackKeyListener(askToQuit);
}

// Only fills the lists: 6 + 5 + 22 + 7 = 40 textures and 50 + 4 = 54 armatures. The bar counts the
// textures alone.
void LoadingScene::prepare() {
    for (int i = 0; i < kGuiSheets; ++i) addSprite(fmt::format("GUI/gui{}.png", i));
    for (const char* texture :
         {"GUI/MAP_MA~10.png", "GUI/MAP_MA~11.png", "GUI/WORLDM~10.png", "GUI/NEWUIX~10.png", kShade}) {
        addSprite(texture);
    }
    for (int i = 1; i <= kEffectSheets; ++i) addSprite(fmt::format("animations/effect_{}.png", i));
    for (const int i : {1, 3, 4, 5, 6, 7, 8}) addSprite(fmt::format("animations/monster_{}.png", i));

    for (int id = kFirstGeneral; id <= kLastGeneral; ++id) addArmature(fmt::format("animations/{}.json", id));
    for (const int id : {2003, 2009, 2014, 2015}) addArmature(fmt::format("animations/{}.json", id));
}

// The list of sprites has to be complete here, as its size is both the total of the bar and the
// sign of the end: the 40th report calls onFinished. The result of a load is ignored, so a missing
// picture does not hold up the scene. With an empty list nothing would call onFinished.
void LoadingScene::start() {
    for (const char* music : kMusic) director().audio().preload(music);
    for (const std::string& texture : sprites) {
        director().textures().loadAsync(*this, texture, [this](bool) {
            onProgress(++loadedCount_);
            if (loadedCount_ == sprites.size()) onFinished();
        });
    }
}

void LoadingScene::onProgress(size_t count) {
    _layer->showLoaded(count, sprites.size());
}

void LoadingScene::onFinished() {
    // Textures arrive before the timers of their step run, so the next frame is two timer steps away.
    scheduleOnce(2.0 / kStepsPerSecond,
                 [this] { _onFinishedCallback ? _onFinishedCallback() : cclog("finish callback is empty"); });
    // The work from here on runs within this call, after the timer has been set. The sheets are
    // added once their textures have reported.
    Tables::current().load([](const std::string& name) { return director().files().read(name); });
    for (const std::string& file : armatures) director().rigs().get(file);
    addSheets();
    fillAnimationCache();
}

void LoadingScene::transitionToGameScene() {
    auto triangle = utils::getImage("public/triangle.png");
    triangle->setContentSize(kDesignSize);
    triangle->setPosition(utils::winCenter());
    auto& shutter = add<ClippingNode>(std::move(triangle), true);
    utils::addBackdrop(shutter, "bg_inner3.png").setNineSlice(true);

    // The triangle is the opening that is left: at share 0 it has full size, at 0.5 half size and
    // a turn of 270 degrees, and at 1 it has shrunk to nothing after one and a half turns. The
    // easing bends the share over the 2.5 seconds, so it changes fastest at the start.
    const auto closeIn = [&opening = shutter.stencil()](double share) {
        opening.setScale(1 - share);
        opening.setRotation(540 * share);
    };
    runAction(act::sequence({act::easeSineOut(act::tween(2.5, closeIn)), act::call([] { scene().enterMainScene(); })}));
}

}  // namespace morvex
