// The loudspeaker.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

struct Mix_Chunk;

namespace engine {

/// Plays files that `Audio` has found and checked. A file that it cannot decode throws an `Error` that names it.
class SoundDevice {
public:
    /// Nothing when the machine has no sound.
    static std::unique_ptr<SoundDevice> open();
    ~SoundDevice();

    void playMusic(const std::filesystem::path& file, bool loop);
    void stopMusic();
    void setMusicPaused(bool paused);
    bool hasMusicEnded() const;

    void playEffect(const std::filesystem::path& file);
    void stopEffects();
    void setEffectsPaused(bool paused);

private:
    SoundDevice() = default;

    std::shared_ptr<void> music_;
    std::map<std::filesystem::path, std::shared_ptr<Mix_Chunk>> effects_;
};

}  // namespace engine
