// One frame as plain data: quads, batched by the state that they are drawn with.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/graphics/texture.h"

namespace engine {

/// A program from the resources that draws with a second texture.
struct Shader {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    std::string secondUniform;
    std::shared_ptr<const Texture> secondTexture;
};

/// Where and how something is drawn.
struct Pen {
    Transform transform;
    Color color = kWhite;
    /// 0 to 1.
    double opacity = 1;
    bool additive = false;
    bool grey = false;
    const Shader* shader = nullptr;

    Pen tinted(Color tint, double fade = 1) const {
        Pen pen = *this;
        pen.color = color * tint;
        pen.opacity *= fade;
        return pen;
    }
    Pen transformed(const Transform& inner) const {
        Pen pen = *this;
        pen.transform = transform * inner;
        return pen;
    }
};

/// Points at textures and shaders without holding them: it is drawn before the world takes its next step.
class DrawList {
public:
    struct Vertex {
        float x, y, u, v;
        Pixel color;
    };
    /// Lower left, lower right, upper right, upper left.
    using Quad = std::array<Vertex, 4>;

    /// Where a rectangle of a texture lies in it, each way from 0 to 1; worked out once for a picture drawn often.
    struct TexCoords {
        float left, right, top, bottom;
    };
    /// The rectangle `source` (in the texture's pixels, from its top left) of `texture`, or of plain colour.
    static TexCoords texCoordsOf(const Texture* texture, const Rect& source);

    enum class Stencil { Off, Write, Inside, Outside };

    struct Clip {
        /// In design pixels.
        Rect area{{}, kDesignSize};
        Stencil stencil = Stencil::Off;
        /// Tells the shapes of one frame apart.
        int shape = 0;
        bool operator==(const Clip&) const = default;
    };

    struct Batch {
        /// None for plain colour.
        const Texture* texture;
        const Shader* shader;
        bool grey;
        Clip clip;
        size_t quadCount = 0;
    };

    void clear();

    /// Draws `source` (in the texture's pixels, from its top left) onto `target` (in the pen's coordinates).
    void draw(const Pen& pen, const Texture* texture, const Rect& source, const Rect& target);
    /// The same with the texture coordinates of `source` already worked out.
    [[gnu::always_inline]] void draw(const Pen& pen, const Texture* texture, const TexCoords& source,
                                     const Rect& target) {
        if (!(pen.opacity > 0) || target.isEmpty()) return;
        const Transform& transform = pen.transform;
        const double across = transform.xAxis.x * target.size.width;
        const double up = transform.yAxis.y * target.size.height;
        if (transform.xAxis.y != 0 || transform.yAxis.x != 0 || !(across >= 0 && up >= 0)) {
            return drawOther(pen, texture, source, target);
        }
        // Upright and not mirrored, as nearly everything is: the corners are the bounds.
        const double left = transform.xAxis.x * target.origin.x + transform.origin.x;
        const double bottom = transform.yAxis.y * target.origin.y + transform.origin.y;
        const double right = left + across, top = bottom + up;
        const Edges& clip = clipEdges_;
        if (!(clip.left <= right && left <= clip.right && clip.bottom <= top && bottom <= clip.top)) return;
        const auto x0 = float(left), x1 = float(right), y0 = float(bottom), y1 = float(top);
        put(nextQuad(), {x0, x1, x1, x0}, {y0, y0, y1, y1}, source, colorOf(pen));
        ++batchFor(texture, pen.shader, pen.grey).quadCount;
    }
    void draw(const Pen& pen, const SpriteFrame& frame, const Rect& target) {
        draw(pen, frame.texture.get(), frame.source, target);
    }
    void drawNineSlice(const Pen& pen, const SpriteFrame& frame, const Rect& target);
    void fill(const Pen& pen, const Rect& target) { draw(pen, nullptr, TexCoords{}, target); }
    /// Quads that are already in design pixels.
    void append(const Texture* texture, const std::vector<Quad>& quads);

    const Clip& clip() const { return clip_; }
    void setClip(const Clip& clip) {
        clip_ = clip;
        clipMoved();
    }
    void narrowClip(const Rect& area) {
        clip_.area = clip_.area.intersection(area);
        clipMoved();
    }
    /// What is drawn next is not shown but makes up a new stencil shape.
    void beginStencil();
    /// What is drawn next shows only inside that shape, or only outside it.
    void applyStencil(bool inverted) {
        clip_.stencil = inverted ? Stencil::Outside : Stencil::Inside;
        clipMoved();
    }

    std::span<const Quad> quads() const { return {quads_.get(), used_}; }
    /// One draw call each.
    const std::vector<Batch>& batches() const { return batches_; }

private:
    /// The last batch when it draws the same way, which it nearly always does, or a new one.
    Batch& batchFor(const Texture* texture, const Shader* shader, bool grey) {
        if (!batches_.empty()) {
            Batch& last = batches_.back();
            if (last.texture == texture && last.shader == shader && last.grey == grey &&
                (!clipMoved_ || last.clip == clip_)) {
                clipMoved_ = false;
                return last;
            }
        }
        clipMoved_ = false;
        return addBatch(texture, shader, grey);
    }
    Batch& addBatch(const Texture* texture, const Shader* shader, bool grey);
    /// The other cases of `draw`, mirrored or turned, kept apart so that the usual one stays short.
    [[gnu::noinline]] void drawOther(const Pen& pen, const Texture* texture, const TexCoords& source,
                                     const Rect& target);
    void drawTurned(const Pen& pen, const Texture* texture, const TexCoords& source, const Rect& target);

    /// With premultiplied colours, light is added simply by covering nothing; so both kinds share a batch.
    static Pixel colorOf(const Pen& pen) {
        const std::uint8_t alpha = pen.additive ? 0 : 255;
        if (pen.opacity >= 1) return {pen.color.r, pen.color.g, pen.color.b, alpha};
        const double opacity = pen.opacity;
        const auto scaled = [opacity](int channel) { return static_cast<std::uint8_t>(channel * opacity + 0.5); };
        return {scaled(pen.color.r), scaled(pen.color.g), scaled(pen.color.b), scaled(alpha)};
    }
    /// Lower left, lower right, upper right, upper left, as the quad's vertices go. Rows of a texture count downwards,
    /// so the source's greater y is the picture's lower edge.
    static void put(Quad& quad, const std::array<float, 4>& x, const std::array<float, 4>& y, const TexCoords& source,
                    Pixel color) {
        quad[0] = {x[0], y[0], source.left, source.top, color};
        quad[1] = {x[1], y[1], source.right, source.top, color};
        quad[2] = {x[2], y[2], source.right, source.bottom, color};
        quad[3] = {x[3], y[3], source.left, source.bottom, color};
    }
    /// The next quad, written in place; what it held from an earlier frame is all overwritten.
    Quad& nextQuad() {
        if (used_ == room_) [[unlikely]]
            makeRoom(1);
        return quads_[used_++];
    }
    [[gnu::noinline]] void makeRoom(size_t count);

    void clipMoved() {
        clipMoved_ = true;
        const Rect& area = clip_.area;
        clipEdges_ = {area.left(), area.right(), area.bottom(), area.top()};
    }

    /// What a texel of the last texture's size takes of it, which the next quad nearly always needs again.
    struct PerTexel {
        Size size{1, 1};
        double perWidth = 1;
        double perHeight = 1;
    };

    /// Kept from frame to frame, so that a frame allocates nothing; only the first `used_` are this frame's. Left
    /// unwritten where no frame reached yet, so that memory the system has not handed over stays so.
    std::unique_ptr<Quad[]> quads_;
    size_t used_ = 0;
    size_t room_ = 0;
    std::vector<Batch> batches_;
    PerTexel scaled_;
    Clip clip_;
    /// The clip's area by its edges, which every quad is tested against.
    struct Edges {
        double left, right, bottom, top;
    };
    Edges clipEdges_{0, kDesignSize.width, 0, kDesignSize.height};
    /// Whether the clip may differ from the last batch's since that batch last took a quad; most quads follow one
    /// that was drawn under the same clip, and need not compare it.
    bool clipMoved_ = true;
    int shapeCount_ = 0;
};

}  // namespace engine
