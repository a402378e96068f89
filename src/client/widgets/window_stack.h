// Windows over windows. Of the screens and dialogs that stand in the running scene, only the one in front shows its
// close button, so that a tap on "×" closes what the player looks at; the others get theirs back when it goes.
#pragma once

namespace engine {
class Node;
}

namespace morvex {

/// Hides the close buttons of every window but the front one, and shows again those that it hid before. `leaving`,
/// when given, is a window on its way out, which counts no more. Screens and dialogs call it as they come and go; a
/// screen that opens a window of its own inside itself calls it too.
void restackWindows(const engine::Node* leaving = nullptr);
/// Restacks as the window enters the running scene and as it is taken out of it.
void followWindowStack(engine::Node& window);

}  // namespace morvex
