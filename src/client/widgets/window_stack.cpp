/*
 * Picks the one close button that stays visible among the windows of the running scene and hides
 * the rest. Each restack starts afresh: it shows what the last one hid, collects the visible
 * buttons window by window, and hides all but one. The list of hidden buttons is shared by all
 * calls and holds them weakly, since a window may go while its button is hidden.
 */
#include "client/widgets/window_stack.h"

#include "client/base/globals.h"
#include "client/widgets/screen.h"
#include "engine/director.h"
#include "engine/ui/button.h"

namespace morvex {

using namespace engine;

namespace {

constexpr char kCloseButton[] = "UI/btn_close.png";

bool isWindow(const Node& layer, const Node* leaving) {
    if (&layer == leaving || !layer.isVisible() || layer.zOrder() >= ORDER_WAITING) return false;
    const auto* screen = dynamic_cast<const Screen*>(&layer);
    return screen && screen->joinsWindowStack() && !screen->isClosing();
}

struct CloseButton {
    Button* button;
    int depth;
};

// An invisible child is skipped with everything beneath it, so a button that its own window has
// hidden is never recorded, nor shown later by the stack.
void collectCloseButtons(Node& node, int depth, std::vector<CloseButton>& found) {
    for (Node* child : node.children()) {
        if (!child->isVisible()) continue;
        if (auto* button = dynamic_cast<Button*>(child); button && button->image() == kCloseButton)
            found.push_back({button, depth});
        collectCloseButtons(*child, depth + 1, found);
    }
}

/// The buttons that the stack hides, to be shown again.
std::vector<Weak<Button>>& hiddenButtons() {
    static std::vector<Weak<Button>> buttons;
    return buttons;
}

}  // namespace

void restackWindows(const Node* leaving) {
    // This must come before the search, which passes over invisible buttons. The exchange empties
    // the list, so that it can be filled anew below.
    for (const Weak<Button>& hidden : std::exchange(hiddenButtons(), {})) {
        if (Button* button = hidden.get()) button->setVisible(true);
    }
    Scene* scene = director().runningScene();
    if (!scene) return;
    std::vector<std::vector<CloseButton>> windows;
    for (Node* layer : scene->children()) {
        if (!isWindow(*layer, leaving)) continue;
        std::vector<CloseButton> found;
        collectCloseButtons(*layer, 0, found);
        // A window without a visible close button does not count, so the one beneath it keeps its
        // own.
        if (!found.empty()) windows.push_back(std::move(found));
    }
    if (windows.empty()) return;
    // In the front window, a window of its own inside it stands deeper than its frame's button.
    const std::vector<CloseButton>& front = windows.back();
    // With buttons at depths 1 and 4 the one at 4 is kept; at equal depths, the first found.
    const auto kept = std::ranges::max_element(front, {}, &CloseButton::depth);
    for (const std::vector<CloseButton>& window : windows) {
        for (const CloseButton& close : window) {
            if (close.button == kept->button) continue;
            close.button->setVisible(false);
            hiddenButtons().emplace_back(*close.button);
        }
    }
}

void followWindowStack(Node& window) {
    window.addEnterListener([] { restackWindows(); });
    // Not when its whole scene goes.
    window.addExitListener([&window] {
        if (!window.parent()) restackWindows(&window);
    });
}

}  // namespace morvex
