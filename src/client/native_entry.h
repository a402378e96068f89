// What the app's native side may call in the client.
#pragma once

#include <string>
#include <variant>

namespace morvex {

/// Pauses the music and all effects.
void closeSound();
/// Resumes what the lord has switched on; nothing before the log-in.
void openSound();

/// The channel's log-in screen has succeeded, or has failed.
void qjLogin();
void loginFail();

void exitGame();

using NativeValue = std::variant<std::monostate, bool, double, std::string>;

/// A trace on the console, for whoever works on the bridge.
void call_cpp(const NativeValue& first, const NativeValue& second, const NativeValue& third);

}  // namespace morvex
