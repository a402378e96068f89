#include "client/widgets/screen.h"

#include "client/game.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/panel.h"
#include "client/widgets/window_stack.h"
#include "engine/director.h"

namespace morvex {

Screen::Screen(std::string viewName, int order) : order_(order) {
    game().viewName = std::move(viewName);
    followWindowStack(*this);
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
