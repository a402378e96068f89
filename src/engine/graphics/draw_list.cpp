#include "engine/graphics/draw_list.h"

namespace engine {
namespace {

/// With premultiplied colours, light is added simply by covering nothing; so both kinds share a batch.
Pixel vertexColor(const Pen& pen) {
    const std::uint8_t alpha = pen.additive ? 0 : 255;
    if (pen.opacity >= 1) return {pen.color.r, pen.color.g, pen.color.b, alpha};
    const double opacity = pen.opacity;
    const auto scaled = [opacity](int channel) { return static_cast<std::uint8_t>(channel * opacity + 0.5); };
    return {scaled(pen.color.r), scaled(pen.color.g), scaled(pen.color.b), scaled(alpha)};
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
    if (!(pen.opacity > 0) || target.isEmpty()) return;
    const Transform& transform = pen.transform;
    // The corners follow from one of them and the two transformed edges, which also give the bounds.
    Vec2 lowerLeft, across, up;
    Rect bounds;
    if (transform.xAxis.y == 0 && transform.yAxis.x == 0) {
        // Upright, as nearly everything is: each axis on its own.
        lowerLeft = {transform.xAxis.x * target.origin.x + transform.origin.x,
                     transform.yAxis.y * target.origin.y + transform.origin.y};
        across = {transform.xAxis.x * target.size.width, 0};
        up = {0, transform.yAxis.y * target.size.height};
        bounds = {{lowerLeft.x + std::min(0.0, across.x), lowerLeft.y + std::min(0.0, up.y)},
                  {std::abs(across.x), std::abs(up.y)}};
    } else {
        lowerLeft = transform.apply(target.origin);
        across = transform.xAxis * target.size.width;
        up = transform.yAxis * target.size.height;
        bounds = {lowerLeft + Vec2{std::min(0.0, across.x) + std::min(0.0, up.x),
                                   std::min(0.0, across.y) + std::min(0.0, up.y)},
                  {std::abs(across.x) + std::abs(up.x), std::abs(across.y) + std::abs(up.y)}};
    }
    if (!clip_.area.intersects(bounds)) return;

    const Size size = texture ? texture->size() : Size{1, 1};
    if (size != scaled_.size) scaled_ = {size, 1 / size.width, 1 / size.height};
    const double perWidth = scaled_.perWidth, perHeight = scaled_.perHeight;
    const Pixel color = vertexColor(pen);
    // Rows of a texture count downwards, so the source's greater y is the picture's lower edge.
    const auto u0 = float(source.left() * perWidth), u1 = float(source.right() * perWidth);
    const auto v0 = float(source.top() * perHeight), v1 = float(source.bottom() * perHeight);
    const Vec2 lowerRight = lowerLeft + across;
    const Vec2 upperRight = lowerRight + up;
    const Vec2 upperLeft = lowerLeft + up;
    quads_.push_back({Vertex{float(lowerLeft.x), float(lowerLeft.y), u0, v0, color},
                      Vertex{float(lowerRight.x), float(lowerRight.y), u1, v0, color},
                      Vertex{float(upperRight.x), float(upperRight.y), u1, v1, color},
                      Vertex{float(upperLeft.x), float(upperLeft.y), u0, v1, color}});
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

DrawList::Batch& DrawList::addBatch(const Texture* texture, const Shader* shader, bool grey) {
    return batches_.emplace_back(Batch{texture, shader, grey, clip_});
}

}  // namespace engine
