/*
 * Passes effects and music on to the engine's audio when the role's switch for that kind is on, or
 * when there is no role yet.
 */
#include "client/sound.h"

#include "client/game.h"
#include "engine/audio/audio.h"
#include "engine/director.h"

namespace morvex {

void playEffect(std::string_view file) {
    if (!game().role || game().role->isSoundOpen) engine::director().audio().playEffect(file);
}

void playEffectAlone(std::string_view file) {
    // With sound switched off, the running effects are not stopped either.
    if (!game().role || game().role->isSoundOpen) engine::director().audio().stopAllEffects();
    playEffect(file);
}

void playMusic(std::string_view file) {
    if (!game().role || game().role->isMusicOpen) engine::director().audio().playMusic(file);
}

}  // namespace morvex
