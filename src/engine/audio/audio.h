// Background music and sound effects.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class FileUtils;
class SoundDevice;

/// Silent until `open` has found a device, and otherwise the same: a missing or malformed sound is always
/// reported as a fault, and never thrown.
class Audio {
public:
    explicit Audio(const FileUtils& files);
    ~Audio();

    /// Returns whether the machine has sound.
    bool open();

    /// Finds and checks a sound ahead of its first use.
    void preload(std::string_view name);

    /// Replaces the current music, and starts from the beginning even when it is the same.
    void playMusic(std::string_view name, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    /// The music that plays or is paused; empty when there is none.
    const std::string& music() const { return music_; }
    bool isMusicPlaying() const;

    void playEffect(std::string_view name);
    void stopAllEffects();
    /// Holds the effects that are sounding. One started later plays as usual.
    void pauseAllEffects();
    void resumeAllEffects();
    bool areEffectsPaused() const { return effectsPaused_; }
    /// The latest effects started since `stopAllEffects`, oldest first.
    const std::deque<std::string>& recentEffects() const { return recentEffects_; }

private:
    std::filesystem::path findSound(std::string_view name);
    void setMusicPaused(bool paused);
    void setEffectsPaused(bool paused);

    const FileUtils& files_;
    std::unique_ptr<SoundDevice> device_;
    std::set<std::filesystem::path> checked_;
    std::string music_;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    std::deque<std::string> recentEffects_;
};

}  // namespace engine
