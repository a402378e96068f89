// Turns a scene graph into a draw list.
#pragma once

#include "engine/graphics/draw_list.h"
#include "engine/scene/node.h"

namespace engine {

class Node;

class Painter {
public:
    explicit Painter(DrawList& list) : list_(list) {}

    void paintScene(const Node& root);
    /// One node with its children, under the pen of its parent.
    void paint(const Node& node, const Pen& parentPen);
    DrawList& list() { return list_; }

private:
    struct Raised {
        const Node* node;
        Pen parentPen;
    };

    /// Tints the pen with a node's colour and opacity.
    static void tint(Pen& pen, const Node::Look& look);
    /// The parent's transform times the node's own. Upright on both sides, as nearly everything is, each axis goes on
    /// its own, and the terms that the general product would multiply by zero are left out.
    static Transform combined(const Transform& outer, const Node& node, bool outerUpright);
    static bool isUpright(const Transform& transform) { return transform.xAxis.y == 0 && transform.yAxis.x == 0; }
    /// The general product, kept apart so that the upright case stays short.
    [[gnu::noinline]] static Transform combinedTurned(const Transform& outer, const Node& node);
    /// A node without children, as most are.
    void paintLeaf(const Node& node, const Pen& parentPen);
    /// The same into `pen`, which holds the parent's pen but for the transform and the tint; `upright` tells whether
    /// the parent's transform is.
    void paintLeaf(const Node& node, const Pen& parentPen, Pen& pen, bool upright);
    /// A visible node with children.
    void paintBranch(const Node& node, const Pen& parentPen);
    void paintChild(const Node& child, const Pen& parentPen, Pen& leafPen, bool upright);
    void paintContent(const Node& node, const Pen& pen) {
        if (node.look_.unusual & Node::Look::kFlipped) return paintFlipped(node, pen);
        node.draw(list_, pen);
    }
    void paintFlipped(const Node& node, const Pen& pen);

    DrawList& list_;
    /// The nodes with a global z-order, which wait for the rest.
    std::vector<Raised> raised_;
};

}  // namespace engine
