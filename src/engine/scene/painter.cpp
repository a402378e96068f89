#include "engine/scene/painter.h"

#include <utility>

#include "engine/scene/node.h"

namespace engine {

void Painter::paintScene(const Node& root) {
    paint(root, {});
    while (!raised_.empty()) {
        auto waiting = std::exchange(raised_, {});
        std::ranges::stable_sort(waiting, {}, [](const Raised& raised) { return raised.node->globalZOrder(); });
        for (const auto& [node, pen] : waiting) paint(*node, pen);
    }
}

void Painter::paint(const Node& node, const Pen& parentPen) {
    const Node::Look& look = node.look_;
    if (!look.visible) return;
    Pen pen = parentPen;
    pen.transform = parentPen.transform * node.toParentTransform();
    if (node.children_.empty()) {
        pen.color = pen.color * look.color;
        pen.opacity *= look.opacity / 255;
        return paintContent(node, pen);
    }
    Pen childPen = pen;
    pen = childPen.tinted(look.color, look.opacity / 255);
    if (look.cascading) childPen = pen;

    const DrawList::Clip outerClip = list_.clip();
    if (look.clipping) list_.narrowClip(pen.transform.boundsOf(look.content));
    auto child = node.children_.begin();
    for (; child != node.children_.end() && (*child)->zOrder() < 0; ++child) paintChild(**child, childPen);
    paintContent(node, pen);
    node.restrictChildren(*this, pen);
    for (; child != node.children_.end(); ++child) paintChild(**child, childPen);
    list_.setClip(outerClip);
}

void Painter::paintChild(const Node& child, const Pen& parentPen) {
    if (child.globalZOrder() > 0) {
        raised_.push_back({&child, parentPen});
    } else {
        paint(child, parentPen);
    }
}

void Painter::paintFlipped(const Node& node, const Pen& pen) {
    const Node::Look& look = node.look_;
    const Vec2 middle = look.content.center();
    const Vec2 mirror{look.flippedX ? -1.0 : 1.0, look.flippedY ? -1.0 : 1.0};
    node.draw(list_, pen.transformed(Transform::of(middle, 0, mirror).moved(-middle)));
}

}  // namespace engine
