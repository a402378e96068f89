/*
 * Runs the city scene from loading to clean-up. On entry it queues its sprite sheets on a loading
 * screen, and only when that has finished does it build the map with the HUD over it and register
 * both in `screens::shown()`. On exit it clears those two entries and drops the sheets that are
 * not public, so the next entry loads them again.
 */
#include "client/main/main_scene.h"

#include "client/base/globals.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/main/hud_layer.h"
#include "client/main/map_layer.h"
#include "client/quit.h"
#include "client/screens.h"
#include "client/widgets/loading.h"
#include "client/widgets/touch.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"

namespace morvex {
namespace {

struct CitySheet {
    const char* path;
    /// Every scene shows the public sheets, so they are never dropped.
    bool isPublic = false;
};

constexpr CitySheet kSheets[] = {{"GUI/UI_GEN~10"},       {"GUI/UI_GEN~11"}, {"GUI/UI_GEN~12"}, {"GUI/UI_PUB~10", true},
                                 {"GUI/UI_PUB~11", true}, {"GUI/MAP_MA~10"}, {"GUI/UI_ACT~10"}};

}  // namespace

MainScene::MainScene() {
    game().viewName = "MainScene";
}

void MainScene::onEnter() {
    Loading loading = Loading::create(
        *this, {.onProgress = [](int done, int total) { cclog("loading the city: %d/%d", done, total); },
                .onFinished = [this] { buildCity(); }});
    for (const CitySheet& sheet : kSheets) loading.addSprite(sheet.path);
    loading.start();
}

void MainScene::buildCity() {
    screens::shown().map = addChild(std::make_unique<MapLayer>(), ORDER_MAP_LAYER);
    HUDLayer& hud = addChild(std::make_unique<HUDLayer>(), ORDER_HUD_LAYER);
    screens::shown().hud = hud;
    // The guide check and the refresh come last, when both the map and the HUD are registered.
    hud.checkNewGuide();
    game().refreshCity();
    utils::onKeyBack(*this, askToQuit);
}

void MainScene::onExit() {
    screens::shown().hud = nullptr;
    screens::shown().map = nullptr;
    for (const CitySheet& sheet : kSheets) {
        if (!sheet.isPublic) engine::director().spriteFrames().removeSheet(std::string(sheet.path) + ".plist");
    }
    // Runs after the sheets are dropped, since a sheet's frames would still hold its texture.
    engine::director().removeUnusedTextures();
}

std::unique_ptr<engine::Scene> screens::makeMainScene() {
    return std::make_unique<MainScene>();
}

}  // namespace morvex
