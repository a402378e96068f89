// Pages side by side, of which a swipe shows the next.
#pragma once

#include "engine/ui/scroll_view.h"

namespace engine {

class PageView : public ScrollView {
public:
    explicit PageView(Size size = {});

    /// Gives the page the size of the view.
    template <std::derived_from<Node> T>
    T& addPage(std::unique_ptr<T> page) {
        T& added = addChild(std::move(page));
        placeLastPage(added);
        return added;
    }
    void removeAllPages();
    int pageCount() const { return static_cast<int>(children().size()); }

    /// Counts from 0, and changes as soon as a turn starts.
    int currentPage() const { return page_; }
    /// A page that does not exist is ignored.
    void scrollToPage(int index);
    /// At once, and without an event.
    void jumpToPage(int index);
    /// The view's one listener; called when it has come to rest on a page.
    void setTurnListener(std::function<void()> listener) { listener_ = std::move(listener); }

protected:
    void onDragEnd() override;

private:
    void placeLastPage(Node& page);
    Vec2 positionOf(int index) const { return {-index * contentSize().width, 0}; }

    int page_ = 0;
    std::function<void()> listener_;
};

}  // namespace engine
