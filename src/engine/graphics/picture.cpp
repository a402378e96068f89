/*
 * Looks up a named picture's frame once, when built, and keeps its own copy.
 */
#include "engine/graphics/picture.h"

#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"

namespace engine {

Picture::Picture(std::string name) : name_(std::move(name)) {
    if (!name_.empty()) trap([this] { frame_ = director().spriteFrames().get(name_); });
}

}  // namespace engine
