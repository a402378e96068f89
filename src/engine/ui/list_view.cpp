/*
 * Lines up the items in two passes over their bounding boxes: arrange() first sums the lengths to
 * size the inner container, then places the items within it.
 */
#include "engine/ui/list_view.h"

namespace engine {

void ListView::removeItem(size_t index) {
    children().at(index)->removeFromParent();
    arrange();
}

void ListView::removeAllItems() {
    removeAllChildren();
    arrange();
}

void ListView::arrange() {
    const bool across = direction() == Direction::Horizontal;
    const auto lengthOf = [&](const Node* item) {
        return (across ? item->boundingBox().size.width : item->boundingBox().size.height) + margin_;
    };
    const std::vector<Node*> items = children();
    // Starts one margin short, as lengthOf() counts a margin after the last item too: three items
    // of 40 with margin 10 give 140.
    double length = -margin_;
    for (const Node* item : items) length += lengthOf(item);
    setInnerSize(across ? Size{length, 0} : Size{0, length});

    double offset = 0;
    for (Node* item : items) {
        const Rect box = item->boundingBox();
        const Size spare{innerSize().width - box.size.width, innerSize().height - box.size.height};
        // The y axis points up, so a vertical list starts at the full spare height and goes down
        // by the offset.
        const Vec2 corner = across ? Vec2{offset, centered_ ? spare.height / 2 : spare.height}
                                   : Vec2{centered_ ? spare.width / 2 : 0, spare.height - offset};
        item->setPosition(item->position() + corner - box.origin);
        offset += lengthOf(item);
    }
}

}  // namespace engine
