/*
 * Draws one picture as a textured rectangle, keeping the texture and its coordinates at hand so
 * that draw() need not go through the picture. setImage() refreshes them together, and the
 * sprite's own blending and shader replace those of the pen.
 */
#include "engine/scene/sprite.h"

#include "engine/director.h"
#include "engine/graphics/texture_cache.h"
#include "engine/io/file_utils.h"

namespace engine {

Sprite::Sprite(const std::string& image) {
    setAnchor(anchor::kCenter);
    setImage(image);
}

void Sprite::setImage(const std::string& image) {
    picture_ = Picture(image);
    // A bare pointer that relies on picture_ to hold the texture, so picture_ is set first and the
    // two change only together.
    texture_ = picture_.frame().texture.get();
    source_ = DrawList::texCoordsOf(texture_, picture_.frame().source);
    setNaturalSize(picture_.size());
}

void Sprite::setShader(const std::string& vertexFile, const std::string& fragmentFile, const std::string& secondUniform,
                       const std::string& secondPicture) {
    trap([&] {
        const FileUtils& files = director().files();
        Shader shader{.name = vertexFile + " + " + fragmentFile, .secondUniform = secondUniform};
        shader.vertexSource = files.read(vertexFile);
        shader.fragmentSource = files.read(fragmentFile);
        shader.secondTexture = director().textures().get(secondPicture);
        // Assigned last, so that a throw in the lines above leaves the previous shader in place.
        shader_ = std::make_shared<const Shader>(std::move(shader));
    });
}

void Sprite::draw(DrawList& list, const Pen& pen) const {
    if (!texture_) return;
    // Shaders are compared by address; copies of a sprite share one and so match.
    if (pen.additive == additive_ && pen.shader == shader_.get()) [[likely]] {
        return list.draw(pen, texture_, source_, contentRect());
    }
    drawOwnWay(list, pen);
}

void Sprite::drawOwnWay(DrawList& list, const Pen& pen) const {
    Pen own = pen;
    own.additive = additive_;
    own.shader = shader_.get();
    list.draw(own, texture_, source_, contentRect());
}

}  // namespace engine
