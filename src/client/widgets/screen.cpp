#include "client/widgets/screen.h"

#include "client/game.h"
#include "client/public/factories.h"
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
    engine::director().removeUnusedTextures();
}

engine::Scene& runningScene() {
    engine::Scene* scene = engine::director().runningScene();
    if (!scene) throw engine::Error("no scene is running");
    return *scene;
}

}  // namespace morvex
