/*
 * Turns drawing calls into quads in one array and batches that count runs of them. A quad drawn
 * singly is tested against the clip's edges or area, written at the end of the array, and then
 * counted in the last batch, or in a new one when texture, shader, grey or clip differ. The
 * batches name no start, so their counts, added up in order, tell which quads are whose. A new
 * clip or stencil counts from the next quad on.
 */
#include "engine/graphics/draw_list.h"

#include <algorithm>

namespace engine {
namespace {

/// The four cuts of a length with two borders, which shrink when they do not fit.
std::array<double, 4> cuts(double start, double length, double first, double last) {
    // Borders of 30 and 10 on a length of 20 give a fit of 0.5 and cuts at 0, 15, 15 and 20, so
    // the middle vanishes and the borders keep their proportion. With no length and no borders the
    // fit is 1, and nothing is divided by zero.
    const double fit = first + last > length ? length / (first + last) : 1;
    return {start, start + first * fit, start + length - last * fit, start + length};
}

}  // namespace

void DrawList::clear() {
    used_ = 0;
    batches_.clear();
    clip_ = {};
    // The edges that quads are tested against are derived from the clip, so without this the new
    // frame would still be culled by the old one's area.
    clipMoved();
    shapeCount_ = 0;
}

DrawList::TexCoords DrawList::texCoordsOf(const Texture* texture, const Rect& source) {
    const Size size = texture ? texture->size() : Size{1, 1};
    const double perWidth = 1 / size.width, perHeight = 1 / size.height;
    return {float(source.left() * perWidth), float(source.right() * perWidth), float(source.top() * perHeight),
            float(source.bottom() * perHeight)};
}

void DrawList::draw(const Pen& pen, const Texture* texture, const Rect& source, const Rect& target) {
    const Size size = texture ? texture->size() : Size{1, 1};
    // Only the size matters here, so another texture of the same size reuses the two quotients.
    // Plain colour counts as one pixel by one.
    if (size != scaled_.size) scaled_ = {size, 1 / size.width, 1 / size.height};
    const double perWidth = scaled_.perWidth, perHeight = scaled_.perHeight;
    draw(pen, texture,
         TexCoords{float(source.left() * perWidth), float(source.right() * perWidth), float(source.top() * perHeight),
                   float(source.bottom() * perHeight)},
         target);
}

void DrawList::drawOther(const Pen& pen, const Texture* texture, const TexCoords& source, const Rect& target) {
    const Transform& transform = pen.transform;
    if (transform.xAxis.y != 0 || transform.yAxis.x != 0) return drawTurned(pen, texture, source, target);
    // Upright but mirrored: each axis on its own, with the bounds from the edges.
    const double left = transform.xAxis.x * target.origin.x + transform.origin.x;
    const double bottom = transform.yAxis.y * target.origin.y + transform.origin.y;
    const double across = transform.xAxis.x * target.size.width;
    const double up = transform.yAxis.y * target.size.height;
    // For a left of 100 and an across of -40 the bounds run from 60 to 100. The quad itself keeps
    // 100 as its first x, which is what mirrors the picture.
    const Rect bounds{{left + std::min(0.0, across), bottom + std::min(0.0, up)}, {std::abs(across), std::abs(up)}};
    if (!clip_.area.intersects(bounds)) return;
    const auto x0 = float(left), x1 = float(left + across), y0 = float(bottom), y1 = float(bottom + up);
    put(nextQuad(), {x0, x1, x1, x0}, {y0, y0, y1, y1}, source, colorOf(pen));
    ++batchFor(texture, pen.shader, pen.grey).quadCount;
}

void DrawList::drawTurned(const Pen& pen, const Texture* texture, const TexCoords& source, const Rect& target) {
    // The corners follow from one of them and the two transformed edges, which also give the bounds.
    const Transform& transform = pen.transform;
    const Vec2 lowerLeft = transform.apply(target.origin);
    const Vec2 across = transform.xAxis * target.size.width;
    const Vec2 up = transform.yAxis * target.size.height;
    // For a quarter turn with across (0, 10) and up (-5, 0), the bounds start 5 left of the corner
    // and measure 5 by 10.
    const Rect bounds{
        lowerLeft + Vec2{std::min(0.0, across.x) + std::min(0.0, up.x), std::min(0.0, across.y) + std::min(0.0, up.y)},
        {std::abs(across.x) + std::abs(up.x), std::abs(across.y) + std::abs(up.y)}};
    if (!clip_.area.intersects(bounds)) return;
    const Vec2 lowerRight = lowerLeft + across, upperRight = lowerRight + up, upperLeft = lowerLeft + up;
    put(nextQuad(), {float(lowerLeft.x), float(lowerRight.x), float(upperRight.x), float(upperLeft.x)},
        {float(lowerLeft.y), float(lowerRight.y), float(upperRight.y), float(upperLeft.y)}, source, colorOf(pen));
    ++batchFor(texture, pen.shader, pen.grey).quadCount;
}

void DrawList::drawNineSlice(const Pen& pen, const SpriteFrame& frame, const Rect& target) {
    if (target.isEmpty()) return;
    const auto& [left, top, right, bottom] = frame.insets;
    // Source and target are cut separately, so borders that fit the frame but not the target are
    // squeezed rather than cropped.
    const auto u = cuts(frame.source.origin.x, frame.size().width, left, right);
    const auto v = cuts(frame.source.origin.y, frame.size().height, top, bottom);
    const auto x = cuts(target.left(), target.size.width, left, right);
    // Bottom comes first here but top does above, because y counts upwards and texture rows
    // downwards. Hence row 0, the lowest, takes its source from v[2] to v[3].
    const auto y = cuts(target.bottom(), target.size.height, bottom, top);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            draw(pen, frame.texture.get(), Rect::between({u[column], v[2 - row]}, {u[column + 1], v[3 - row]}),
                 Rect::between({x[column], y[row]}, {x[column + 1], y[row + 1]}));
        }
    }
}

void DrawList::append(const Texture* texture, const std::vector<Quad>& quads) {
    // These quads are not tested against the clip's area, though their batch carries the clip.
    if (room_ - used_ < quads.size()) makeRoom(quads.size());
    std::copy(quads.begin(), quads.end(), quads_.get() + used_);
    used_ += quads.size();
    batchFor(texture, nullptr, false).quadCount += quads.size();
}

void DrawList::beginStencil() {
    clip_.stencil = Stencil::Write;
    // A number of its own keeps two shapes in a row from comparing equal and sharing a batch. The
    // first shape of a frame is 1, and applyStencil keeps the number.
    clip_.shape = ++shapeCount_;
    clipMoved();
}

void DrawList::makeRoom(size_t count) {
    // A full room of 256 that needs one more becomes 512, while one that needs 1000 more becomes
    // 1256. Growing moves the quads, so a span or reference taken before no longer holds.
    room_ = std::max({used_ + count, 2 * room_, size_t{256}});
    // Not value-initialised: the pages of the new room are touched only as quads are written into them.
    std::unique_ptr<Quad[]> grown(new Quad[room_]);
    std::copy_n(quads_.get(), used_, grown.get());
    quads_ = std::move(grown);
}

DrawList::Batch& DrawList::addBatch(const Texture* texture, const Shader* shader, bool grey) {
    // The count starts at 0 and the caller raises it. The clip is copied, so later changes leave
    // this batch alone.
    return batches_.emplace_back(Batch{texture, shader, grey, clip_});
}

}  // namespace engine
