/*
 * Turns the finger's position, the Back key and typed text into calls on nodes of the running
 * scene. A new touch is offered from the top down to the nodes with touch listeners; the listeners
 * that claim it are kept in `claims_`, and only they hear of its moves and its end. So a touch has
 * to begin before the other touch calls reach a listener. Claims hold their nodes weakly, since a
 * callback may remove them. Text goes to the focused field, and is dropped when there is none.
 */
#include "engine/scene/input.h"

#include <ranges>
#include <utility>

#include "engine/director.h"
#include "engine/scene/layer.h"
#include "engine/ui/text_field.h"

namespace engine {

// The higher of the inherited and the node's own global order passes down: a child at 0 under a
// parent at 2 is listed with 2.
void Input::collectTouchable(Node& node, Vec2 point, int globalZ, std::vector<std::pair<int, Node*>>& nodes) {
    if (!node.isVisible()) return;
    globalZ = std::max(globalZ, node.globalZOrder());
    const bool reachesChildren = !node.isClipping() || node.contentRect().contains(node.toLocal(point));
    const auto collectChildren = [&](bool behind) {
        for (const auto& child : node.children_) {
            if (reachesChildren && (child->zOrder() < 0) == behind) collectTouchable(*child, point, globalZ, nodes);
        }
    };
    // Children below 0, the node, then the others: this is drawing order, so walking the list
    // backwards meets the topmost first.
    collectChildren(true);
    if (!node.touchListeners_.empty()) nodes.emplace_back(globalZ, &node);
    collectChildren(false);
}

void Input::touchBegan(Vec2 point) {
    touchCancelled();
    touch_ = {point, point, point};
    if (focus() && !focus()->hitTest(point)) setFocus(nullptr);

    std::vector<std::pair<int, Node*>> nodes;
    if (Scene* scene = director().runningScene()) collectTouchable(*scene, point, 0, nodes);
    // Stable, so that nodes of equal global order stay in drawing order.
    std::ranges::stable_sort(nodes, {}, &std::pair<int, Node*>::first);
    for (const auto& [z, node] : std::views::reverse(nodes)) {
        if (offerTouch(*node)) return;
    }
}

/// Returns whether the node swallowed the touch.
bool Input::offerTouch(Node& node) {
    // A copy, as a listener may add or clear the node's listeners while the loop runs.
    const auto listeners = node.touchListeners_;
    for (const auto& listener : listeners) {
        bool claimed = false;
        if (node.isRunning() && listener->began) trap([&] { claimed = listener->began(touch_); });
        if (!claimed) continue;
        claims_.push_back({node, listener});
        if (listener->swallows) return true;
    }
    return false;
}

void Input::touchMoved(Vec2 point) {
    touch_.previous = std::exchange(touch_.location, point);
    tell(claims_, &TouchListener::moved);
}

void Input::touchEnded(Vec2 point) {
    if (point != touch_.location) touchMoved(point);
    // Emptied before the calls, so that a listener that begins or cancels a touch does not meet
    // the old claims.
    tell(std::exchange(claims_, {}), &TouchListener::ended);
}

void Input::touchCancelled() {
    tell(std::exchange(claims_, {}), &TouchListener::cancelled);
}

void Input::tell(std::vector<Claim> claims, Callback TouchListener::*callback) const {
    for (const auto& [node, listener] : claims) {
        const Callback& call = (*listener).*callback;
        if (call && node && node->isRunning()) trap([&] { call(touch_); });
    }
}

std::vector<Node*> Input::claimants() const {
    std::vector<Node*> nodes;
    for (const Claim& claim : claims_) {
        if (claim.node) nodes.push_back(claim.node.get());
    }
    return nodes;
}

void Input::collectBackKeyListeners(Node& node, std::vector<std::pair<Owner, std::function<void()>>>& listeners) {
    for (const auto& listener : node.backKeyListeners_) listeners.emplace_back(node, listener);
    for (const auto& child : node.children_) collectBackKeyListeners(*child, listeners);
}

void Input::backKeyReleased() {
    std::vector<std::pair<Owner, std::function<void()>>> listeners;
    if (Scene* scene = director().runningScene()) collectBackKeyListeners(*scene, listeners);
    for (const auto& [owner, listener] : std::views::reverse(listeners)) {
        // A listener called earlier may have removed this node.
        if (owner.isAlive()) trap(listener);
    }
}

TextField* Input::focus() const {
    return focus_.get();
}

void Input::setFocus(TextField* field) {
    TextField* previous = focus();
    if (field == previous) return;
    // Set before the calls, so that `focus()` already gives the new field inside `onFocus`.
    focus_ = field;
    if (previous) previous->onFocus(false);
    if (field) field->onFocus(true);
}

void Input::insertText(const std::string& text) {
    if (focus()) focus()->insert(text);
}

void Input::setComposition(const std::string& text) {
    if (focus()) focus()->setComposition(text);
}

void Input::deleteBackward() {
    if (focus()) focus()->deleteBackward();
}

}  // namespace engine
