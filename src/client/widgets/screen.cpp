#include "client/widgets/screen.h"

#include <fmt/core.h>

#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/host.h"
#include "client/widgets/panel.h"
#include "client/widgets/window_stack.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"

namespace morvex {

namespace {

/// As many as the loading screen loads.
constexpr int kEffectSheets = 22;

void dropFightArt() {
    engine::SpriteFrameCache& frames = engine::director().spriteFrames();
    // A fight brings back the two sheets of its map, which the log-in's art also holds.
    bool fought = false;
    for (const char* sheet : {"GUI/Map_attack0.plist", "GUI/Map_attack1.plist"}) {
        fought = fought || frames.hasSheet(sheet);
        frames.removeSheet(sheet);
    }
    for (int i = 1; i <= kEffectSheets; ++i) frames.removeSheet(fmt::format("animations/effect_{}.plist", i));
    // After a fight its pictures are not shown again soon. Otherwise, as after every closing, the pictures that
    // nothing shows stay within the budget, so that the next screen need not read them again.
    if (fought) engine::director().removeUnusedTextures();
}

}  // namespace

Screen::Screen(std::string viewName, int order) : Screen(order) {
    toolkitHost().nameFrontScreen(std::move(viewName));
}

Screen::Screen(int order, WindowStack stack) : order_(order), stack_(stack) {
    if (joinsWindowStack()) followWindowStack(*this);
}

engine::Widget& Screen::addPanel(const std::string& layoutFile) {
    std::unique_ptr<Panel> panel = Panel::createByJson(layoutFile);
    // A window that leaves some of the window uncovered dims what it leaves, as a dialog's mask does.
    const engine::Size size = panel->contentSize();
    if (size.width < engine::kDesignSize.width || size.height < engine::kDesignSize.height)
        utils::addBackdrop(*this, kDimMask);
    return *utils::addCentered(*this, std::move(panel)).root;
}

void Screen::close() {
    if (std::exchange(closing_, true)) return;
    leave();
    if (joinsWindowStack()) restackWindows(this);
    if (hostsFights_) dropFightArt();
    onClosed();
    if (closeListener_) std::exchange(closeListener_, {})();
}

engine::Scene& runningScene() {
    engine::Scene* scene = engine::director().runningScene();
    if (!scene) throw engine::Error("no scene is running");
    return *scene;
}

engine::Node* findLayer(bool (*matches)(const engine::Node& layer)) {
    const engine::Scene* scene = engine::director().runningScene();
    if (!scene) return nullptr;
    const std::vector<engine::Node*> layers = scene->children();
    const auto found = std::ranges::find_if(layers.rbegin(), layers.rend(),
                                            [&](const engine::Node* layer) { return matches(*layer); });
    return found == layers.rend() ? nullptr : *found;
}

namespace {

bool anyLayer(const std::function<bool(const engine::Node&)>& wanted) {
    const engine::Scene* scene = engine::director().runningScene();
    return scene && std::ranges::any_of(scene->children(), [&](const engine::Node* layer) { return wanted(*layer); });
}

}  // namespace

bool celebrationShown() {
    // One that fades out has been answered, and the next may come in front of it.
    return anyLayer([](const engine::Node& layer) {
        const auto* screen = dynamic_cast<const Screen*>(&layer);
        return layer.zOrder() == ORDER_CONGRATULATION_LAYER && !(screen && screen->isClosing());
    });
}

bool noticeAwaitsTap() {
    return celebrationShown() ||
           anyLayer([](const engine::Node& layer) { return layer.className() == "UserTipLayer"; });
}

}  // namespace morvex
