/*
 * Makes a widget that swallows touches, either bare with a given size or wrapped around a layout.
 * Each way of making one ends in the sized form, and the wrapped node becomes a child that the
 * panel owns.
 */
#include "client/widgets/panel.h"

#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"

namespace morvex {

using namespace engine;

Panel::Panel() {
    setAnchor(anchor::kBottomLeft);
    utils::swallowTouches(*this);
}

std::unique_ptr<Panel> Panel::createByJson(const std::string& layoutFile) {
    return createByNode(loadLayout(layoutFile));
}

std::unique_ptr<Panel> Panel::createByNode(std::unique_ptr<Widget> node) {
    auto panel = createBySize(node->contentSize());
    // Placed by its lower left at the origin, the root covers just the panel's own rectangle.
    panel->root = &utils::addAt(*panel, std::move(node), {}, anchor::kBottomLeft);
    return panel;
}

std::unique_ptr<Panel> Panel::createBySize(Size size) {
    auto panel = std::make_unique<Panel>();
    panel->setContentSize(size);
    return panel;
}

}  // namespace morvex
