// The first screen: it checks for an update, installs it, and loads the sheets of the log-in screens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/io/assets_manager.h"
#include "engine/scene/layer.h"

namespace morvex {

class StartupScreen;

class UpdateScene : public engine::Scene {
public:
    /// A notice takes the place of the tip.
    explicit UpdateScene(const std::string& notice = {});

    /// The scene's own question box, since the common ones need sheets that are not loaded yet.
    void showConfirm(const std::string& text, std::function<void()> onOk);

private:
    void onBackKey();
    void checkVersion();
    void onUpdateResult(engine::AssetsManager::Result result);
    void preLoadRes();
    void loadLoginRes();
    void onSheetLoaded(bool loaded);
    void onFinished();
    bool fallBack();

    StartupScreen* _layer = nullptr;
    std::unique_ptr<engine::AssetsManager> assetsManager;
    bool isUpdate = false;
    size_t loadedCount_ = 0;
    bool loadFailed_ = false;
};

}  // namespace morvex
