#include "engine/graphics/picture.h"

#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"

namespace engine {

Picture::Picture(std::string name) : name_(std::move(name)) {
    if (!name_.empty()) trap([this] { frame_ = director().spriteFrames().get(name_); });
}

void Picture::draw(DrawList& list, const Pen& pen, const Rect& target, bool nineSlice) const {
    if (!*this) return;
    if (nineSlice) {
        list.drawNineSlice(pen, frame_, target);
    } else {
        list.draw(pen, frame_, target);
    }
}

}  // namespace engine
