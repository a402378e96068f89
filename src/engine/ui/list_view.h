// A scroll view that lines up its items.
#pragma once

#include "engine/ui/scroll_view.h"

namespace engine {

/// Items follow each other from the top, or from the left in a horizontal list.
class ListView : public ScrollView {
public:
    using ScrollView::ScrollView;

    template <std::derived_from<Node> T>
    T& pushBack(std::unique_ptr<T> item) {
        T& added = addChild(std::move(item));
        arrange();
        return added;
    }
    void removeItem(size_t index);
    void removeAllItems();
    size_t itemCount() const { return children().size(); }

    void setItemsMargin(double margin) { margin_ = margin; }
    /// Whether items stand in the middle across the list, instead of at its left or top edge.
    void setCentered(bool centered) { centered_ = centered; }
    /// Lines the items up again, after one has changed its size.
    void arrange();

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<ListView>(*this); }

private:
    double margin_ = 0;
    bool centered_ = false;
};

}  // namespace engine
