// The animations, sounds and music of fights, by their short names.
#pragma once

#include "client/base/config.h"
#include "engine/animation/frame_animation.h"

namespace morvex::media {

/// A fresh animation from the cache, started; nothing when there is no such asset.
std::unique_ptr<engine::FrameAnimation> play(const std::string& name, GafType kind);
std::unique_ptr<engine::FrameAnimation> loop(const std::string& name, GafType kind);
/// Plays an animation once above the field, and removes it.
void announce(engine::Node& field, const std::string& name, GafType kind, engine::Vec2 position);

/// Nothing for the empty name.
void playSound(const std::string& name);
void playTheme(const std::string& name);
/// The music of the place that the player returns to.
void restoreMusic();

}  // namespace morvex::media
