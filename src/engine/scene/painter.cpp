/*
 * Walks a node tree depth first and lets each visible node draw into a DrawList, handing transform
 * and tint down in a Pen. Children below zero in z-order come first, then the node's own content,
 * then the other children, so children_ must already be sorted by z-order. A child with a positive
 * global z-order is set aside with its parent's pen and painted after the whole tree, outside its
 * ancestors' clips.
 */
#include "engine/scene/painter.h"

#include <utility>

#include "engine/scene/node.h"

namespace engine {
/// White and full opacity change nothing, and are the usual case.
inline void Painter::tint(Pen& pen, const Node::Look& look) {
    if (look.unusual & Node::Look::kTinted) pen.color = pen.color * look.color;
    if (look.unusual & Node::Look::kFaded) pen.opacity *= look.opacity / 255;
}

void Painter::paintScene(const Node& root) {
    paint(root, {});
    while (!raised_.empty()) {
        // Painting a raised node can raise its descendants, so the list is emptied before the loop
        // walks it. The newcomers form the next round, on top of this one whatever their order.
        auto waiting = std::exchange(raised_, {});
        // Stable, so equal orders keep tree order: 5, 2, 5 gives 2, then the first 5, then the
        // second.
        std::ranges::stable_sort(waiting, {}, [](const Raised& raised) { return raised.node->globalZOrder(); });
        for (const auto& [node, pen] : waiting) paint(*node, pen);
    }
}

void Painter::paint(const Node& node, const Pen& parentPen) {
    if (!node.look_.visible) return;
    if (node.leaf_) return paintLeaf(node, parentPen);
    paintBranch(node, parentPen);
}

void Painter::paintBranch(const Node& node, const Pen& parentPen) {
    const Node::Look& look = node.look_;
    Pen pen = parentPen;
    pen.transform = combined(parentPen.transform, node, isUpright(parentPen.transform));
    Pen childPen = pen;
    tint(pen, look);
    // Without cascading the children keep the tint of the parent's pen and take over only the new
    // transform.
    if (look.cascading) childPen = pen;

    const DrawList::Clip outerClip = list_.clip();
    if (look.clipping) list_.narrowClip(pen.transform.boundsOf(look.content));
    // The leaves among the children draw with this one pen, of which only the transform and the tint change.
    Pen leafPen = childPen;
    auto child = node.children_.begin();
    const bool upright = isUpright(childPen.transform);
    for (; child != node.children_.end() && (*child)->zOrder() < 0; ++child) {
        paintChild(**child, childPen, leafPen, upright);
    }
    paintContent(node, pen);
    node.restrictChildren(*this, pen);
    for (; child != node.children_.end(); ++child) paintChild(**child, childPen, leafPen, upright);
    // What is painted after this node must not inherit its narrowed clip.
    list_.setClip(outerClip);
}

inline Transform Painter::combined(const Transform& outer, const Node& node, bool outerUpright) {
    const Node::Look& look = node.look_;
    if ((look.unusual & Node::Look::kTurned) || !outerUpright) {
        return combinedTurned(outer, node);
    }
    const double x = look.position.x - look.scale.x * look.pivot.x;
    const double y = look.position.y - look.scale.y * look.pivot.y;
    // With position 100, scale 2 and pivot 20, x is 60; an outer scale of 0.5 and an outer origin
    // of 10 then put the origin at 40.
    return {{outer.xAxis.x * look.scale.x, 0},
            {0, outer.yAxis.y * look.scale.y},
            {outer.xAxis.x * x + outer.origin.x, outer.yAxis.y * y + outer.origin.y}};
}

Transform Painter::combinedTurned(const Transform& outer, const Node& node) {
    return outer * node.toParentTransform();
}

inline void Painter::paintLeaf(const Node& node, const Pen& parentPen) {
    Pen pen = parentPen;
    paintLeaf(node, parentPen, pen, isUpright(parentPen.transform));
}

inline void Painter::paintLeaf(const Node& node, const Pen& parentPen, Pen& pen, bool upright) {
    const Node::Look& look = node.look_;
    pen.transform = combined(parentPen.transform, node, upright);
    if (!(look.unusual & (Node::Look::kTinted | Node::Look::kFaded))) [[likely]]
        return paintContent(node, pen);
    tint(pen, look);
    paintContent(node, pen);
    // The next leaf starts again from the parent's tint.
    pen.color = parentPen.color;
    pen.opacity = parentPen.opacity;
}

inline void Painter::paintChild(const Node& child, const Pen& parentPen, Pen& leafPen, bool upright) {
    if (child.globalZOrder() > 0) {
        // Visibility is not looked at here; paint() drops a hidden node when its round comes.
        raised_.push_back({&child, parentPen});
    } else if (child.look_.visible) {
        // Most children are leaves, drawn here without a further call.
        if (child.leaf_) {
            paintLeaf(child, parentPen, leafPen, upright);
        } else {
            paintBranch(child, parentPen);
        }
    }
}

void Painter::paintFlipped(const Node& node, const Pen& pen) {
    const Node::Look& look = node.look_;
    const Vec2 middle = look.content.center();
    const Vec2 mirror{look.flippedX ? -1.0 : 1.0, look.flippedY ? -1.0 : 1.0};
    // Mirrors about the middle of the content: in a content 100 wide from 0, x = 10 lands at 90.
    // The pens of the children lack this mirror, so they are not flipped.
    node.draw(list_, pen.transformed(Transform::of(middle, 0, mirror).moved(-middle)));
}

}  // namespace engine
