#include "engine/graphics/draw_list.h"

namespace engine {
namespace {

/// With premultiplied colours, light is added simply by covering nothing; so both kinds share a batch.
Pixel vertexColor(const Pen& pen) {
    const double opacity = std::min(pen.opacity, 1.0);
    const auto scaled = [opacity](int channel) { return static_cast<std::uint8_t>(channel * opacity + 0.5); };
    return {scaled(pen.color.r), scaled(pen.color.g), scaled(pen.color.b), scaled(pen.additive ? 0 : 255)};
}

/// The four cuts of a length with two borders, which shrink when they do not fit.
std::array<double, 4> cuts(double start, double length, double first, double last) {
    const double fit = first + last > length ? length / (first + last) : 1;
    return {start, start + first * fit, start + length - last * fit, start + length};
}

}  // namespace

void DrawList::clear() {
    quads_.clear();
    batches_.clear();
    clip_ = {};
    shapeCount_ = 0;
}

void DrawList::draw(const Pen& pen, const Texture* texture, const Rect& source, const Rect& target) {
    if (!(pen.opacity > 0) || target.isEmpty() || !clip_.area.intersects(pen.transform.boundsOf(target))) return;

    const Size size = texture ? texture->size() : Size{1, 1};
    const Pixel color = vertexColor(pen);
    const auto vertex = [&](double x, double y, double u, double v) {
        const Vec2 point = pen.transform.apply({x, y});
        return Vertex{float(point.x), float(point.y), float(u / size.width), float(v / size.height), color};
    };
    // Rows of a texture count downwards, so the source's greater y is the picture's lower edge.
    quads_.push_back({vertex(target.left(), target.bottom(), source.left(), source.top()),
                      vertex(target.right(), target.bottom(), source.right(), source.top()),
                      vertex(target.right(), target.top(), source.right(), source.bottom()),
                      vertex(target.left(), target.top(), source.left(), source.bottom())});
    ++batchFor(texture, pen.shader, pen.grey).quadCount;
}

void DrawList::drawNineSlice(const Pen& pen, const SpriteFrame& frame, const Rect& target) {
    if (target.isEmpty()) return;
    const auto& [left, top, right, bottom] = frame.insets;
    const auto u = cuts(frame.source.origin.x, frame.size().width, left, right);
    const auto v = cuts(frame.source.origin.y, frame.size().height, top, bottom);
    const auto x = cuts(target.left(), target.size.width, left, right);
    const auto y = cuts(target.bottom(), target.size.height, bottom, top);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            draw(pen, frame.texture.get(), Rect::between({u[column], v[2 - row]}, {u[column + 1], v[3 - row]}),
                 Rect::between({x[column], y[row]}, {x[column + 1], y[row + 1]}));
        }
    }
}

void DrawList::append(const Texture* texture, const std::vector<Quad>& quads) {
    quads_.insert(quads_.end(), quads.begin(), quads.end());
    batchFor(texture, nullptr, false).quadCount += quads.size();
}

void DrawList::beginStencil() {
    clip_.stencil = Stencil::Write;
    clip_.shape = ++shapeCount_;
}

DrawList::Batch& DrawList::batchFor(const Texture* texture, const Shader* shader, bool grey) {
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.texture == texture && last.shader == shader && last.grey == grey && last.clip == clip_) return last;
    }
    return batches_.emplace_back(Batch{texture, shader, grey, clip_});
}

}  // namespace engine
