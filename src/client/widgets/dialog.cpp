/*
 * Wraps a content node in a screen with an optional backdrop, and sets up its touches, timer,
 * dragging and animations from the options. The opening animation waits until the content enters
 * the scene. The closing one delays the removal, so the dialog is still in the scene for a while
 * after it has begun to leave.
 */
#include "client/widgets/dialog.h"

#include <utility>

#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"
#include "engine/ui/layout_reader.h"

namespace morvex {

using namespace engine;

namespace {

Action pulse() {
    // The reverse undoes the shrinking, so the node ends at the scale it started with.
    const Action shrink = act::easeIn(act::scaleBy(0.1, 0.8), 1.5);
    return act::sequence({shrink, shrink.reverse()});
}

}  // namespace

Dialog::Dialog(std::unique_ptr<Node> content, DialogOptions options)
    : Screen(options.order),
      mask(options.mask.empty() ? nullptr : &utils::addBackdrop(*this, options.mask)),
      root(utils::addCentered(*this, std::move(content))),
      _config(std::move(options)) {
    // From here on the settings are read from `_config`, as `options` has been moved from. The
    // listeners read it at the time of the touch.
    addTouchListener({.began = [this](const Touch&) { return _config.modal; },
                      .ended =
                          [this](const Touch&) {
                              if (_config.clickRemove) close();
                          }});
    if (_config.autoClose) scheduleOnce(_config.autoCloseTime, [this] { close(); });
    if (_config.dragable) utils::dragable(root);
    root.addEnterListener([this] { playOpenAction(); });
}

std::unique_ptr<Dialog> Dialog::createByJson(const std::string& layoutFile, DialogOptions options) {
    return createByNode(loadLayout(layoutFile), std::move(options));
}

std::unique_ptr<Dialog> Dialog::createByNode(std::unique_ptr<Node> node, DialogOptions options) {
    return std::make_unique<Dialog>(std::move(node), std::move(options));
}

void Dialog::playOpenAction() {
    // Any other open action shows the content without movement.
    if (_config.openAction == DialogOpenAction::EaseInAction) root.runAction(pulse());
    if (_config.openAction == DialogOpenAction::OrbitCamera) root.runAction(act::orbit(0.5, 90, -90));
}

void Dialog::leave() {
    if (_config.closeAction == DialogCloseAction::EaseInAction) {
        // Its buttons must not act a second time while it fades.
        add<Node>().addTouchListener({.began = [this](const Touch&) { return _config.modal; }});
        // The pulse and the fade run side by side, and the removal follows in sequence once both
        // are done; the fade of 0.5 outlasts the pulse's two steps of 0.1. Removing the dialog
        // earlier would cut the animation off.
        root.runAction(
            act::sequence({act::spawn({pulse(), act::fadeOut(0.5)}), act::call([this] { removeFromParent(); })}));
    } else {
        removeFromParent();
    }
}

}  // namespace morvex
