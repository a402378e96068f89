#include "client/widgets/screen.h"

#include "client/game.h"
#include "client/public/factories.h"
#include "client/widgets/dialog.h"
#include "client/widgets/panel.h"
#include "engine/director.h"

namespace morvex {

Screen::Screen(std::string viewName, int order) : order_(order) {
    game().viewName = std::move(viewName);
}

engine::Widget& Screen::addPanel(const std::string& layoutFile) {
    return *utils::addCentered(*this, Panel::createByJson(layoutFile)).root;
}

void Screen::close() {
    removeFromParent();
}

engine::Scene& runningScene() {
    engine::Scene* scene = engine::director().runningScene();
    if (!scene) throw engine::Error("no scene is running");
    return *scene;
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
        const auto* dialog = dynamic_cast<const Dialog*>(&layer);
        return layer.zOrder() == ORDER_CONGRATULATION_LAYER && !(dialog && dialog->isClosing());
    });
}

bool noticeAwaitsTap() {
    return celebrationShown() ||
           anyLayer([](const engine::Node& layer) { return layer.className() == "UserTipLayer"; });
}

}  // namespace morvex
