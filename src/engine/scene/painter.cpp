#include "engine/scene/painter.h"

#include <utility>

#include "engine/scene/node.h"

namespace engine {
namespace {

/// Tints the pen with a node's colour and opacity; white and full opacity change nothing, and are the usual case.
inline void tint(Pen& pen, Color color, double opacity) {
    if (!(color == kWhite)) pen.color = pen.color * color;
    if (opacity != 255) pen.opacity *= opacity / 255;
}

}  // namespace

void Painter::paintScene(const Node& root) {
    paint(root, {});
    while (!raised_.empty()) {
        auto waiting = std::exchange(raised_, {});
        std::ranges::stable_sort(waiting, {}, [](const Raised& raised) { return raised.node->globalZOrder(); });
        for (const auto& [node, pen] : waiting) paint(*node, pen);
    }
}

void Painter::paint(const Node& node, const Pen& parentPen) {
    if (!node.look_.visible) return;
    if (node.children_.empty()) return paintLeaf(node, parentPen);
    paintBranch(node, parentPen);
}

void Painter::paintBranch(const Node& node, const Pen& parentPen) {
    const Node::Look& look = node.look_;
    Pen pen = parentPen;
    pen.transform = combined(parentPen.transform, node);
    Pen childPen = pen;
    tint(pen, look.color, look.opacity);
    if (look.cascading) childPen = pen;

    const DrawList::Clip outerClip = list_.clip();
    if (look.clipping) list_.narrowClip(pen.transform.boundsOf(look.content));
    // The leaves among the children draw with this one pen, of which only the transform and the tint change.
    Pen leafPen = childPen;
    auto child = node.children_.begin();
    for (; child != node.children_.end() && (*child)->zOrder() < 0; ++child) paintChild(**child, childPen, leafPen);
    paintContent(node, pen);
    node.restrictChildren(*this, pen);
    for (; child != node.children_.end(); ++child) paintChild(**child, childPen, leafPen);
    list_.setClip(outerClip);
}

inline Transform Painter::combined(const Transform& outer, const Node& node) {
    const Node::Look& look = node.look_;
    if (look.rotation != 0 || look.turn != 0 || outer.xAxis.y != 0 || outer.yAxis.x != 0) {
        return combinedTurned(outer, node);
    }
    const auto& [origin, size] = look.content;
    const double x = look.scale.x * -(origin.x + look.anchor.x * size.width) + look.position.x;
    const double y = look.scale.y * -(origin.y + look.anchor.y * size.height) + look.position.y;
    return {{outer.xAxis.x * look.scale.x, 0},
            {0, outer.yAxis.y * look.scale.y},
            {outer.xAxis.x * x + outer.origin.x, outer.yAxis.y * y + outer.origin.y}};
}

Transform Painter::combinedTurned(const Transform& outer, const Node& node) {
    return outer * node.toParentTransform();
}

inline void Painter::paintLeaf(const Node& node, const Pen& parentPen) {
    Pen pen = parentPen;
    paintLeaf(node, parentPen, pen);
}

inline void Painter::paintLeaf(const Node& node, const Pen& parentPen, Pen& pen) {
    const Node::Look& look = node.look_;
    pen.transform = combined(parentPen.transform, node);
    pen.color = parentPen.color;
    pen.opacity = parentPen.opacity;
    tint(pen, look.color, look.opacity);
    paintContent(node, pen);
}

inline void Painter::paintChild(const Node& child, const Pen& parentPen, Pen& leafPen) {
    if (child.globalZOrder() > 0) {
        raised_.push_back({&child, parentPen});
    } else if (child.look_.visible) {
        // Most children are leaves, drawn here without a further call.
        if (child.children_.empty()) {
            paintLeaf(child, parentPen, leafPen);
        } else {
            paintBranch(child, parentPen);
        }
    }
}

void Painter::paintFlipped(const Node& node, const Pen& pen) {
    const Node::Look& look = node.look_;
    const Vec2 middle = look.content.center();
    const Vec2 mirror{look.flippedX ? -1.0 : 1.0, look.flippedY ? -1.0 : 1.0};
    node.draw(list_, pen.transformed(Transform::of(middle, 0, mirror).moved(-middle)));
}

}  // namespace engine
