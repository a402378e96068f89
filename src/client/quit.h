// What the Back key does in a scene.
#pragma once

namespace morvex {

/// Leaves the question to the native side on its channels, and otherwise asks before it stops the game.
void askToQuit();

}  // namespace morvex
