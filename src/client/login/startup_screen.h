// The burning fleet with a progress bar: the look of the scenes that load before the log-in.
#pragma once

#include <string>

#include "engine/scene/layer.h"

namespace engine {
class Label;
class LoadingBar;
}  // namespace engine

namespace morvex {

/// Made of picture files alone.
class StartupScreen : public engine::Layer {
public:
    explicit StartupScreen(const std::string& background = "public/loading_bg.png");

    void showText(const std::string& text);
    void showTip(const std::string& tip);
    /// Moves the bar and the flame that rides on it.
    void showProgress(const std::string& text, double percent);
    /// "loading....(16.7%)"
    void showLoaded(size_t count, size_t total);

private:
    void addBackdrop(const std::string& background);
    void addBar();

    engine::Label* loadingText = nullptr;
    engine::Label* loadingTips = nullptr;
    engine::Node* barBg = nullptr;
    engine::LoadingBar* loadingBar = nullptr;
    engine::Node* barGaf = nullptr;
};

}  // namespace morvex
