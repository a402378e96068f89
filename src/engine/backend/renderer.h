// Draws a draw list with OpenGL ES 2.
#pragma once

#include <map>

#include "engine/graphics/draw_list.h"

namespace engine {

/// Needs a current GL context for as long as it exists.
class Renderer {
public:
    Renderer();

    /// Stretches the design area over a frame buffer of that many pixels.
    void render(const DrawList& list, int width, int height);
    Image readPixels(int width, int height) const;

private:
    unsigned upload(const Texture& texture);
    void useProgram(const DrawList::Batch& batch);
    void applyClip(const DrawList::Clip& clip, int width, int height) const;
    void drawQuads(const DrawList::Quad* quads, size_t count) const;

    Texture white_;
    unsigned plainProgram_;
    unsigned greyProgram_;
    unsigned stencilProgram_;
    std::map<std::string, unsigned> customPrograms_;
    std::vector<std::uint16_t> indices_;
    /// Alive as long as the renderer, and with it the GL context: a texture that dies later has nothing to delete.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace engine
