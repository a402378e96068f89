/*
 * Puts up and takes down the waiting and reconnecting overlays. Both are dialogs in the running
 * scene, found again by tag, so no pointer to them is kept. The wait also has static state: the
 * awaited reply type and whether a reply is being handled, which together decide if an answer
 * closes it.
 */
#include "client/widgets/overlays.h"

#include <utility>

#include "client/base/globals.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "engine/director.h"
#include "engine/scene/action.h"

namespace morvex {

using namespace engine;

namespace {

std::unique_ptr<Node> makeSpinner() {
    auto spinner = utils::getImage("public/waiting.png");
    spinner->runAction(act::repeatForever(act::rotateBy(0.1, 30)));
    return spinner;
}

/// An overlay's tag is its z-order.
Node* findOverlay(int order) {
    // Only the scene running now is searched; without one, nothing counts as shown and closing
    // does nothing.
    const Scene* scene = director().runningScene();
    return scene ? scene->childByTag(order) : nullptr;
}

void closeOverlay(int order) {
    if (Node* overlay = findOverlay(order)) overlay->close();
}

Dialog& showOverlay(std::unique_ptr<Node> content, DialogOptions options) {
    // An overlay of the same order goes first, so a repeated show replaces it.
    closeOverlay(options.order);
    Dialog& dialog = show(Dialog::createByNode(std::move(content), options));
    dialog.setTag(options.order);
    return dialog;
}

/// The reply that the shown wait is for, and whether it was opened while a reply was handled, so that it is that
/// reply's follow-up and not what the reply answers.
struct Awaited {
    // Empty while no particular reply is awaited.
    std::string type;
    bool openedInHandler = false;
};

Awaited& awaited() {
    static Awaited awaited;
    return awaited;
}

bool& isReceiving() {
    static bool receiving = false;
    return receiving;
}

}  // namespace

void Wait::show() {
    awaited() = {};
    Dialog& dialog = showOverlay(makeSpinner(), {.clickRemove = false, .order = ORDER_WAITING});
    utils::addCentered(dialog, utils::getOutlinedText("服务器加载中...", 26));
}

void Wait::showFor(const std::string& replyType) {
    show();
    // Set after the show, which clears the record.
    awaited() = {replyType, isReceiving()};
}

void Wait::close() {
    awaited() = {};
    closeOverlay(ORDER_WAITING);
}

bool Wait::isShown() {
    return findOverlay(ORDER_WAITING) != nullptr;
}

void Wait::sent(const std::string& replyType) {
    // A wait without a type is left alone, so that only an explicit close ends it.
    if (isReceiving() || awaited().type.empty()) return;
    awaited().type = replyType;
}

void Wait::receiving(bool receiving) {
    isReceiving() = receiving;
}

void Wait::answered(const std::string& replyType) {
    Awaited& wait = awaited();
    // If a handler of reply A opens a new wait for A, the first answer only clears this flag, and
    // the next A closes the wait.
    const bool isFollowUp = std::exchange(wait.openedInHandler, false);
    if (wait.type == replyType && !isFollowUp) close();
}

void Connect::show() {
    auto box = utils::getLayoutWidget({300, 150}, "public/mask.png");
    utils::addAt(*box, makeSpinner(), {80, 75});
    utils::addAt(*box, utils::getText("连接中...", 26), {200, 75});
    showOverlay(std::move(box), {.clickRemove = false, .mask = kClearMask, .order = ORDER_CONNECT});
}

void Connect::close() {
    closeOverlay(ORDER_CONNECT);
}

}  // namespace morvex
