// The preload scene: it loads the bulk of the art behind a progress bar. Start-up uses the update scene instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/layer.h"

namespace morvex {

class StartupScreen;

class LoadingScene : public engine::Scene {
public:
    /// The callback runs a step after everything is loaded.
    explicit LoadingScene(std::function<void()> onFinishedCallback);

    void addSprite(std::string texture) { sprites.push_back(std::move(texture)); }
    void addArmature(std::string file) { armatures.push_back(std::move(file)); }
    /// Closes a shutter over the screen, and enters the main scene.
    void transitionToGameScene();

private:
    void prepare();
    void start();
    void onProgress(size_t count);
    void onFinished();

    StartupScreen* _layer = nullptr;
    std::function<void()> _onFinishedCallback;
    std::vector<std::string> sprites;
    std::vector<std::string> armatures;
    size_t loadedCount_ = 0;
};

}  // namespace morvex
