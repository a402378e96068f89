/*
 * Turns a horizontal scroll view into pages as wide as the view. The end of a drag picks a page
 * from the distance pulled, and scrollToPage() glides there.
 */
#include "engine/ui/page_view.h"

namespace engine {
namespace {

constexpr double kTurnSeconds = 0.25;
/// How far a swipe must pull to turn the page.
constexpr double kTurnDistance = 80;

}  // namespace

PageView::PageView(Size size) : ScrollView(size, Direction::Horizontal) {
    setBounceEnabled(true);
}

void PageView::placeLastPage(Node& page) {
    page.setContentSize(contentSize());
    page.place(-positionOf(pageCount() - 1), anchor::kBottomLeft);
    setInnerSize({pageCount() * contentSize().width, 0});
}

void PageView::removeAllPages() {
    removeAllChildren();
    setInnerSize({});
    setInnerPosition({});
    page_ = 0;
}

void PageView::scrollToPage(int index) {
    if (index < 0 || index >= pageCount()) return;
    page_ = index;
    scrollTo(positionOf(index), kTurnSeconds, [this] {
        if (const auto listener = listener_) listener();
    });
}

void PageView::jumpToPage(int index) {
    if (index < 0 || index >= pageCount()) return;
    page_ = index;
    setInnerPosition(positionOf(index));
}

void PageView::onDragEnd() {
    ScrollView::onDragEnd();
    // Positive when the content was pulled to the left. With pages 300 wide, page 1 rests at -300;
    // letting go at -390 gives 90, which turns to page 2.
    const double pulled = positionOf(page_).x - innerPosition().x;
    const int turn = (pulled > kTurnDistance) - (pulled < -kTurnDistance);
    // Without pages this yields 0, which scrollToPage() ignores.
    scrollToPage(std::max(0, std::min(page_ + turn, pageCount() - 1)));
}

}  // namespace engine
