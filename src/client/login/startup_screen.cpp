/*
 * Builds a background with looping animations, a progress bar and two lines of text, and changes
 * them on request. The constructor adds the parts and keeps plain pointers to the ones that change
 * later. `showLoaded` turns a count into a percentage and passes it to `showProgress`, which sets
 * the text, the bar and the flame together.
 */
#include "client/login/startup_screen.h"

#include <fmt/core.h>

#include "engine/animation/frame_animation.h"
#include "engine/scene/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"

namespace morvex {
namespace {

constexpr double kMiddle = engine::kDesignSize.width / 2;

struct Decoration {
    const char* file;
    engine::Vec2 position;
};

/// They stand where the background has its ships and its banner.
constexpr Decoration kDecorations[] = {
    {"gaf/login/yan.gaf", {790, 320}},  {"gaf/login/huo.gaf", {560, 262}},        {"gaf/login/huo.gaf", {790, 290}},
    {"gaf/login/huo.gaf", {1010, 246}}, {"gaf/login/qishanghuo.gaf", {262, 598}},
};

engine::Node& addLooping(engine::Node& parent, const char* file) {
    auto& animation = parent.add<engine::FrameAnimation>(file);
    animation.startLooping();
    return animation;
}

// The line starts empty and centred across the design width; the caller gives only its height.
engine::Label& addLine(engine::Node& parent, const char* name, double y, const engine::TextStyle& style) {
    auto& label = parent.add<engine::Label>("", style);
    label.setName(name);
    label.setPosition({kMiddle, y});
    return label;
}

}  // namespace

// The closing `showProgress` uses the text, the bar and the flame, so it has to come after all of
// them exist. It also puts the flame at its starting point.
StartupScreen::StartupScreen(const std::string& background) {
    addBackdrop(background);
    addBar();
    loadingText = &addLine(*this, "loadingText", 138, {.fontSize = 26, .outline = engine::kBlack});
    loadingTips = &addLine(*this, "loadingTips", 42, {.fontSize = 24, .color = {0xE9, 0xD9, 0xB0}});
    showProgress("", 0);
}

void StartupScreen::addBackdrop(const std::string& background) {
    auto& picture = add<engine::Sprite>(background);
    picture.setContentSize(engine::kDesignSize);
    picture.setPosition(engine::kDesignSize.center());
    for (const Decoration& decoration : kDecorations)
        addLooping(*this, decoration.file).setPosition(decoration.position);
}

void StartupScreen::addBar() {
    barBg = &add<engine::Sprite>("public/loading_bar_bg.png");
    barBg->setPosition({kMiddle, 90});
    loadingBar = &barBg->add<engine::LoadingBar>("public/loading_bar.png");
    // The bar takes the width of its frame but keeps the height of its own picture.
    loadingBar->setContentSize({barBg->contentSize().width, loadingBar->contentSize().height});
    loadingBar->setPosition(barBg->contentSize().center());
    // The flame is a child of the frame, so `showProgress` places it in the frame's coordinates.
    barGaf = &addLooping(*barBg, "gaf/login/loading.gaf");
    barGaf->setName("barGaf");
}

void StartupScreen::showText(const std::string& text) {
    loadingText->setText(text);
}

void StartupScreen::showTip(const std::string& tip) {
    loadingTips->setText(tip);
}

void StartupScreen::showProgress(const std::string& text, double percent) {
    showText(text);
    loadingBar->setPercent(percent);
    // Maps 0 to 100 percent onto 3 to 95 percent of the bar's width, so the flame stays a little
    // inside both ends. At 50 percent the share is (3 + 46) / 100 = 0.49, which on a bar 600 wide
    // is x 294. The percentage is read back from the bar, so the flame follows the value that the
    // bar holds.
    const double share = (3 + 0.92 * loadingBar->percent()) / 100;
    barGaf->setPosition({loadingBar->contentSize().width * share, barBg->contentSize().height / 2});
}

// `total` must be above 0. The 100.0 makes the division a floating one: 1 of 6 sets the bar to
// 16.67 and prints 16.7.
void StartupScreen::showLoaded(size_t count, size_t total) {
    const double percent = 100.0 * count / total;
    showProgress(fmt::format("loading....({:.1f}%)", percent), percent);
}

}  // namespace morvex
