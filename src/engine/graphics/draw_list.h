// One frame as plain data: quads, batched by the state that they are drawn with.
#pragma once

#include <array>
#include <optional>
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
    void draw(const Pen& pen, const SpriteFrame& frame, const Rect& target) {
        draw(pen, frame.texture.get(), frame.source, target);
    }
    void drawNineSlice(const Pen& pen, const SpriteFrame& frame, const Rect& target);
    void fill(const Pen& pen, const Rect& target) { draw(pen, nullptr, {}, target); }
    /// Quads that are already in design pixels.
    void append(const Texture* texture, const std::vector<Quad>& quads);

    const Clip& clip() const { return clip_; }
    void setClip(const Clip& clip) { clip_ = clip; }
    void narrowClip(const Rect& area) { clip_.area = clip_.area.intersection(area); }
    /// What is drawn next is not shown but makes up a new stencil shape.
    void beginStencil();
    /// What is drawn next shows only inside that shape, or only outside it.
    void applyStencil(bool inverted) { clip_.stencil = inverted ? Stencil::Outside : Stencil::Inside; }

    const std::vector<Quad>& quads() const { return quads_; }
    /// One draw call each.
    const std::vector<Batch>& batches() const { return batches_; }

private:
    /// The last batch when it draws the same way, which it nearly always does, or a new one.
    Batch& batchFor(const Texture* texture, const Shader* shader, bool grey) {
        if (!batches_.empty()) {
            Batch& last = batches_.back();
            if (last.texture == texture && last.shader == shader && last.grey == grey && last.clip == clip_)
                return last;
        }
        return addBatch(texture, shader, grey);
    }
    Batch& addBatch(const Texture* texture, const Shader* shader, bool grey);

    /// What a texel of the last texture's size takes of it, which the next quad nearly always needs again.
    struct PerTexel {
        Size size{1, 1};
        double perWidth = 1;
        double perHeight = 1;
    };

    std::vector<Quad> quads_;
    std::vector<Batch> batches_;
    PerTexel scaled_;
    Clip clip_;
    int shapeCount_ = 0;
};

}  // namespace engine
