/*
 * Plays music and effects through SDL_mixer, whose state is global to the process. open starts
 * SDL's audio and then the mixer, and the destructor closes them in reverse after freeing what was
 * loaded. One music track is held at a time, while decoded effects stay cached until the device
 * goes.
 */
#include "engine/backend/sound_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/core.h>

#include "engine/core/faults.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 1024;
constexpr int kSimultaneousEffects = 16;
constexpr int kEveryChannel = -1;
constexpr int kFirstFreeChannel = -1;
constexpr int kEndless = -1;

Error decodingError(const std::filesystem::path& file) {
    return Error(fmt::format("{}: {}", file.string(), Mix_GetError()));
}

}  // namespace

std::unique_ptr<SoundDevice> SoundDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kSimultaneousEffects);
    return std::unique_ptr<SoundDevice>(new SoundDevice);
}

// Sounds are halted and freed while the mixer is still open; left to the members' own destructors,
// they would be freed after Mix_CloseAudio.
SoundDevice::~SoundDevice() {
    stopMusic();
    stopEffects();
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::playMusic(const std::filesystem::path& file, bool loop) {
    stopMusic();
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) throw decodingError(file);
    music_ = std::shared_ptr<Mix_Music>(music, Mix_FreeMusic);
    // Music counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there 0 means once.
    Mix_PlayMusic(music, loop ? kEndless : 1);
    Mix_ResumeMusic();
}

void SoundDevice::stopMusic() {
    Mix_HaltMusic();
    music_.reset();
}

void SoundDevice::setMusicPaused(bool paused) {
    paused ? Mix_PauseMusic() : Mix_ResumeMusic();
}

bool SoundDevice::hasMusicEnded() const {
    // Paused music still counts as playing, so a pause is not taken for the end.
    return Mix_PlayingMusic() == 0;
}

void SoundDevice::playEffect(const std::filesystem::path& file) {
    if (!effects_.contains(file)) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        // Throws before the map is touched, so a failed file leaves no empty entry behind.
        if (!chunk) throw decodingError(file);
        effects_[file] = std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
    }
    Mix_PlayChannel(kFirstFreeChannel, effects_[file].get(), 0);
}

void SoundDevice::stopEffects() {
    Mix_HaltChannel(kEveryChannel);
}

void SoundDevice::setEffectsPaused(bool paused) {
    paused ? Mix_Pause(kEveryChannel) : Mix_Resume(kEveryChannel);
}

}  // namespace engine
