/*
 * Turns sound names into checked files and hands them to the device, while keeping its own record
 * of what is playing. Music and effects go through findSound inside trap, so a failed lookup,
 * check or decoding also skips the record that would follow. That record is kept with or without a
 * device, so callers can read it on a silent machine too.
 */
#include "engine/audio/audio.h"

#include <fmt/core.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/backend/sound_device.h"
#include "engine/core/faults.h"
#include "engine/io/file_utils.h"

namespace engine {
namespace {

constexpr size_t kRememberedEffects = 256;

bool holdsVorbisSamples(const std::filesystem::path& path) {
    OggVorbis_File file;
    // A failed ov_fopen has already closed the file, so only a successful one is paired with
    // ov_clear.
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    const bool hasSamples = ov_pcm_total(&file, -1) > 0;
    ov_clear(&file);
    return hasSamples;
}

}  // namespace

Audio::Audio(const FileUtils& files) : files_(files) {}

Audio::~Audio() = default;

bool Audio::open() {
    if (!device_) device_ = SoundDevice::open();
    return device_ != nullptr;
}

std::filesystem::path Audio::findSound(std::string_view name) {
    const auto path = files_.find(name);
    if (!path) throw Error(fmt::format("{}: no such sound", name));
    // A file that passed is not opened again; one that fails stays out of the set and is judged
    // anew at the next request.
    if (!checked_.contains(*path) && !holdsVorbisSamples(*path)) {
        throw Error(fmt::format("{}: not an Ogg Vorbis sound", name));
    }
    checked_.insert(*path);
    return *path;
}

void Audio::preload(std::string_view name) {
    trap([&] { findSound(name); });
}

void Audio::playMusic(std::string_view name, bool loop) {
    // The copy comes first because name may view music_, which stopMusic clears.
    std::string next(name);
    stopMusic();
    trap([&] {
        const auto file = findSound(next);
        if (device_) device_->playMusic(file, loop);
        music_ = std::move(next);
    });
}

void Audio::stopMusic() {
    if (device_) device_->stopMusic();
    music_.clear();
    musicPaused_ = false;
}

void Audio::pauseMusic() {
    setMusicPaused(true);
}

void Audio::resumeMusic() {
    setMusicPaused(false);
}

void Audio::setMusicPaused(bool paused) {
    if (device_) device_->setMusicPaused(paused);
    musicPaused_ = paused;
}

bool Audio::isMusicPlaying() const {
    // Without a device no track is seen to end, so even an unlooped one counts as playing until it
    // is stopped or paused.
    return !music_.empty() && !musicPaused_ && !(device_ && device_->hasMusicEnded());
}

void Audio::playEffect(std::string_view name) {
    trap([&] {
        const auto file = findSound(name);
        if (device_) device_->playEffect(file);
        recentEffects_.emplace_back(name);
        if (recentEffects_.size() > kRememberedEffects) recentEffects_.pop_front();
    });
}

void Audio::stopAllEffects() {
    if (device_) device_->stopEffects();
    recentEffects_.clear();
}

void Audio::pauseAllEffects() {
    setEffectsPaused(true);
}

void Audio::resumeAllEffects() {
    setEffectsPaused(false);
}

void Audio::setEffectsPaused(bool paused) {
    if (device_) device_->setEffectsPaused(paused);
    effectsPaused_ = paused;
}

}  // namespace engine
