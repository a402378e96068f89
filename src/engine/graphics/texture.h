// A picture that can be drawn, and a rectangle of one.
#pragma once

#include <memory>

#include "engine/core/geometry.h"
#include "engine/graphics/image.h"

namespace engine {

/// Its pixels move to the graphics card when it is first drawn, so a game that is not drawn needs no GL.
class Texture {
public:
    /// What the graphics card keeps of each pixel: its four channels, or, for white pixels that differ only in their
    /// coverage (the glyphs of text), one level and the coverage, half as much.
    enum class Tones { Colour, White };

    explicit Texture(Image image) : size_{double(image.width), double(image.height)} {
        patches_.push_back({0, 0, std::move(image)});
    }
    /// An empty texture, to be filled through `patch`.
    explicit Texture(Size size, Tones tones = Tones::Colour) : size_(size), tones_(tones) {}

    Size size() const { return size_; }
    Tones tones() const { return tones_; }
    /// Replaces the pixels from (x, y), counted from the top left.
    void patch(int x, int y, Image image) { patches_.push_back({x, y, std::move(image)}); }

private:
    friend class Renderer;
    struct Patch {
        int x, y;
        Image image;
    };

    Size size_;
    Tones tones_ = Tones::Colour;
    mutable std::vector<Patch> patches_;
    mutable std::shared_ptr<const unsigned> uploaded_;
};

struct Insets {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteFrame {
    std::shared_ptr<const Texture> texture;
    /// In the texture's pixels, from its top left.
    Rect source;
    /// The borders that keep their size in a nine-slice.
    Insets insets;

    static SpriteFrame whole(std::shared_ptr<const Texture> texture) {
        const Size size = texture->size();
        return {std::move(texture), {{}, size}, thirdsOf(size)};
    }
    static Insets thirdsOf(Size size) {
        const double across = std::floor(size.width / 3);
        const double down = std::floor(size.height / 3);
        return {across, down, across, down};
    }

    Size size() const { return source.size; }
};

}  // namespace engine
