/*
 * Checks for an update, installs it, loads the pictures of the log-in screens and then runs the
 * game. The constructor sets the search paths and the screen, and a timer starts `checkVersion`,
 * whose manager reports back to `onUpdateResult`. From there `preLoadRes` and `loadLoginRes` queue
 * the sheets and the title page, and `onFinished` runs the game. If the package does not load,
 * `fallBack` returns to the earlier installation and starts a new scene. `isUpdate`,
 * `loadedCount_` and `loadFailed_` carry the state from one callback to the next.
 */
#include "client/login/update_scene.h"

#include <fmt/printf.h>

#include <array>

#include "client/base/config.h"
#include "client/base/globals.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/login/startup_screen.h"
#include "client/login/title_page.h"
#include "client/scene.h"
#include "client/screens.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/io/file_utils.h"
#include "engine/io/storage.h"
#include "native/plain_box.h"
#include "native/sdk_helper.h"

namespace morvex {

using engine::director;

namespace {

constexpr double kCheckDelaySeconds = 2;
constexpr char kChannelKey[] = "channel";

constexpr std::array kLoginSheets = {"GUI/UI_LOG~10",   "GUI/UI_Name0",  "GUI/Map_attack0",
                                     "GUI/Map_attack1", "GUI/UI_PUB~10", "GUI/UI_PUB~11"};

/// Shown in place of a tip when the start begins again without the package that did not load.
constexpr char kFallBackNotice[] = "新资源包无法加载，已恢复为之前的版本";

// An empty path means that no update is in use.
std::filesystem::path updateFolder() {
    return director().storage().getString(engine::kUpdatePathKey);
}

/// Puts the installed update, if there is one, in front of the installed resources, and takes its settings.
void useUpdateFolder() {
    const std::filesystem::path updatePath = updateFolder();
    if (!updatePath.empty()) {
        // Each call puts its folder in front of the one before, so "package" is searched first,
        // then "package/res/", then the paths that were there already.
        director().files().addSearchPathAtFront(updatePath / "package/res/");
        director().files().addSearchPathAtFront(updatePath / "package");
    }
    // Has to follow the search paths, so that the settings are read from the update where it has
    // them. It runs without an update as well.
    config().reload(director().files());
}

// A flush that fails is trapped, so it does not stop the start.
void storeChannel() {
    director().storage().setString(kChannelKey, CHANNEL());
    engine::trap([] { director().storage().flush(); });
}

// Seeds the director's generator from the calendar time before drawing. The upper bound is the
// last valid index, so the list of tips must not be empty.
const char* randomTip() {
    director().random().seed(director().calendarTime());
    return LOADING_TIPS[director().random().between(0, LOADING_TIPS.size() - 1)];
}

void endProgram() {
    director().end();
}

// Names the same two folders as `useUpdateFolder`; the two must be changed together. The path is
// passed in because the stored one no longer names this folder after a roll-back.
void leaveUpdateFolder(const std::filesystem::path& updatePath) {
    director().files().removeSearchPath(updatePath / "package/res/");
    director().files().removeSearchPath(updatePath / "package");
}

}  // namespace

std::unique_ptr<engine::Scene> screens::makeUpdateScene() {
    return std::make_unique<UpdateScene>();
}

UpdateScene::UpdateScene(const std::string& notice) {
    addExitListener([] { director().removeUnusedTextures(); });
    director().files().addSearchPath("res");
    useUpdateFolder();
    // Stores the channel only when none is stored yet. A change that comes with an update is
    // handled in `preLoadRes`.
    if (director().storage().getString(kChannelKey).empty()) storeChannel();
    addBackKeyListener([this] { onBackKey(); });
    _layer = &add<StartupScreen>();
    _layer->showProgress("版本检测中...请耐心等待", 0);
    const char* tip = randomTip();
    _layer->showTip(notice.empty() ? tip : notice);
    scheduleOnce(kCheckDelaySeconds, [this] { checkVersion(); });
}

void UpdateScene::showConfirm(const std::string& text, std::function<void()> onOk) {
    auto box = std::make_unique<my::QuestionBox>(text, my::PlainBox::Choice{"确定", std::move(onOk)},
                                                 my::PlainBox::Choice{"取消"});
    addChild(std::move(box), ORDER_DIALOG_LAYER).makeModal();
}

// On a native channel the SDK takes care of leaving, so the scene's own question is not shown
// there.
void UpdateScene::onBackKey() {
    if (isNativeChannel()) return my::SdkHelper().goToLogout();
    showConfirm("是否退出游戏？", endProgram);
}

// The callbacks capture this scene and write to `_layer`, so they must not outlive it. The scene
// owns the manager that holds them.
void UpdateScene::checkVersion() {
    engine::AssetsManager::Options options{
        .versionUrl = VERSION_URL(),
        .storageFolder = director().files().writableFolder() / "temp",
        .connectTimeout = 3,
        .onProgress = [this](int percent) { _layer->showProgress(fmt::sprintf("更新中 ...%d%%", percent), percent); },
        .onUnpackProgress =
            [this](int percent) { _layer->showProgress(fmt::sprintf("正在解压新资源 ...%d%%", percent), percent); },
        .onResult = [this](engine::AssetsManager::Result result) { onUpdateResult(result); }};
    assetsManager = std::make_unique<engine::AssetsManager>(director().http(), director().background(),
                                                            director().storage(), std::move(options));
    assetsManager->update();
}

void UpdateScene::onUpdateResult(engine::AssetsManager::Result result) {
    using enum engine::AssetsManager::Result;
    // The start goes on only after `NoNewVersion` and `Success`. The three errors stay on their
    // message, and a network error also offers to close the game.
    switch (result) {
        case NoNewVersion: _layer->showText("已是最新版本，等待加载资源"); return preLoadRes();
        case Success:
            _layer->showText("更新完毕，等待加载新资源");
            // Must be set before `preLoadRes`, which reads it to decide whether to take up the new
            // folder.
            isUpdate = true;
            return preLoadRes();
        case NetworkError:
            _layer->showText("网络连接错误");
            return showConfirm("网络连接错误,是否关闭游戏？", endProgram);
        case UncompressError: return _layer->showText("解压新资源包出错");
        case CreateFileError: return _layer->showText("新资源文件解析出错");
    }
}

void UpdateScene::preLoadRes() {
    // The constructor set the paths before this package was installed, so they are set again here.
    // The channel is compared after that, once the settings have been reloaded.
    if (isUpdate) {
        useUpdateFolder();
        if (director().storage().getString(kChannelKey) != CHANNEL()) storeChannel();
    }
    assetsManager.reset();
    loadLoginRes();
}

// The sheets are queued before the title page. `onFinished` reads `loadFailed_`, so it counts on
// all the sheets having reported by the time the title page is done.
void UpdateScene::loadLoginRes() {
    for (const std::string sheet : kLoginSheets) {
        director().textures().loadAsync(*this, sheet + ".png", [this](bool loaded) { onSheetLoaded(loaded); });
    }
    // The account form comes next, and stands whole at once with what it shows first.
    loadTitlePage(*this, [this] { onFinished(); });
}

// The callback does not say which sheet it is for. The count serves as the index, which holds only
// while the replies come in the order of the requests: the third reply takes index 2,
// "GUI/Map_attack0". The count then goes up, so the bar shows 3 of 6, or 50 percent.
void UpdateScene::onSheetLoaded(bool loaded) {
    const std::string sheet = kLoginSheets[loadedCount_++];
    // The frames are added only if the picture loaded. A fault in the plist counts as a failure
    // just like a missing picture.
    if (loaded) loaded = engine::trap([&] { director().spriteFrames().addSheet(sheet + ".plist"); });
    if (!loaded) loadFailed_ = true;
    _layer->showLoaded(loadedCount_, kLoginSheets.size());
}

/// A fault on the way has been reported already.
void UpdateScene::onFinished() {
    // After a successful `fallBack` another scene takes over, so the game must not run from this
    // one. If there is nothing to go back to, the game is run in spite of the failed sheet.
    if (loadFailed_ && fallBack()) return;
    if (!engine::trap([] { game().run(); })) fallBack();
}

/// When the installed package holds what does not load, the start begins again from the installation before it.
bool UpdateScene::fallBack() {
    // Read before the roll-back, which changes the stored path; the broken folder's name is still
    // needed to take it off the search paths.
    const std::filesystem::path broken = updateFolder();
    bool rolledBack = false;
    // If the roll-back throws, `rolledBack` stays false and the caller learns that nothing was
    // restored.
    engine::trap([&] { rolledBack = engine::AssetsManager::rollBack(director().storage()); });
    if (!rolledBack) return false;
    cclog("the package in %s does not load; back to the installation before it", broken.string());
    leaveUpdateFolder(broken);
    // Frames from the broken package would otherwise stay registered while the new scene loads the
    // same sheets again.
    for (const std::string sheet : kLoginSheets) director().spriteFrames().removeSheet(sheet + ".plist");
    scene().replaceScene(std::make_shared<UpdateScene>(kFallBackNotice));
    return true;
}

}  // namespace morvex
