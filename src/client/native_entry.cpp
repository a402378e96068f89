/*
 * Carries calls from the app's native side to the running game: sound, log-in results, exit and a
 * console trace. The handlers act on the shared game, scene and director, and those for log-in do
 * nothing while no log-in scene exists.
 */
#include "client/native_entry.h"

#include <fmt/core.h>

#include <array>

#include "client/game.h"
#include "client/scene.h"
#include "client/views.h"
#include "engine/audio/audio.h"
#include "engine/director.h"
#include "native/sdk_helper.h"

namespace morvex {
namespace {

// The names must follow the order of the alternatives in `NativeValue`, because the index picks
// them.
const char* kindOf(const NativeValue& value) {
    return std::array{"nothing", "boolean", "number", "text"}[value.index()];
}

struct ToText {
    // The empty alternative needs its own overload, which wins over the generic one below.
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(const auto& value) const { return fmt::format("{}", value); }
};

}  // namespace

void closeSound() {
    engine::director().audio().pauseMusic();
    engine::director().audio().pauseAllEffects();
}

void openSound() {
    if (!game().role) return;
    if (game().role->isMusicOpen) engine::director().audio().resumeMusic();
    if (game().role->isSoundOpen) engine::director().audio().resumeAllEffects();
}

void qjLogin() {
    const std::string sid = my::SdkHelper().getLoginPassport();
    if (!sid.empty() && scene().loginScene) scene().loginScene->gotoQjLogin(sid);
}

void loginFail() {
    if (scene().loginScene) scene().loginScene->sdkLoginFail();
}

void exitGame() {
    game().stop();
}

// The second argument is not printed: 2.5 first and a text third give "call_cpp: 2.5 (number,
// text)".
void call_cpp(const NativeValue& first, const NativeValue&, const NativeValue& third) {
    fmt::print("call_cpp: {} ({}, {})\n", std::visit(ToText(), first), kindOf(first), kindOf(third));
}

}  // namespace morvex
