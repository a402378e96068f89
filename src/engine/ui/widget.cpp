/*
 * Turns raw touches into taps and drags. The touched widget handles the whole touch, and offers
 * its movement to itself and the widgets around it until one takes the drag.
 */
#include "engine/ui/widget.h"

#include <utility>

namespace engine {

Widget::Widget() {
    setAnchor(anchor::kCenter);
    listen();
}

Widget::Widget(const Widget& other)
    : Node(other), touchable_(other.touchable_), enabled_(other.enabled_), bright_(other.bright_) {
    // The listeners capture this, so a copy needs its own.
    listen();
}

void Widget::listen() {
    addTouchListener({.began = [this](const Touch& touch) { return began(touch); },
                      .moved = [this](const Touch& touch) { moved(touch); },
                      .ended = [this](const Touch& touch) { ended(touch, true); },
                      .cancelled = [this](const Touch& touch) { ended(touch, false); }});
}

std::vector<Widget*> Widget::selfAndAround() {
    std::vector<Widget*> widgets;
    for (Node* node = this; node; node = node->parent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) widgets.push_back(widget);
    }
    return widgets;
}

bool Widget::began(const Touch& touch) {
    if (!touchable_ || !hitTest(touch.location)) return false;
    const std::vector<Widget*> widgets = selfAndAround();
    // One disabled widget further out is enough to refuse the touch.
    if (!std::ranges::all_of(widgets, &Widget::isEnabled)) return false;

    for (Widget* widget : widgets) widget->onFingerDown();
    dragTaker_.reset();
    highlighted_ = true;
    tell(TouchPhase::Began, touch);
    return true;
}

void Widget::moved(const Touch& touch) {
    Vec2 from = touch.previous;
    for (Widget* widget : selfAndAround()) {
        // Goes from the inside out; the first taker keeps the drag until the next touch begins.
        if (dragTaker_ || !widget->touchable_ || !widget->wantsDrag(touch.travel())) continue;
        dragTaker_ = widget;
        // The first offset reaches back to the start, so the travel spent on recognising the drag
        // is not lost.
        from = touch.start;
    }
    if (dragTaker_) dragTaker_->onDrag(dragTaker_->toLocal(touch.location) - dragTaker_->toLocal(from));
    // A drag ends the highlight, and without it lifting the finger counts as cancelled, not as a
    // tap.
    highlighted_ = !dragTaker_ && hitTest(touch.location);
    tell(TouchPhase::Moved, touch);
}

void Widget::ended(const Touch& touch, bool lifted) {
    const bool released = std::exchange(highlighted_, false) && lifted;
    if (dragTaker_) dragTaker_->onDragEnd();
    if (released) onRelease();
    tell(released ? TouchPhase::Ended : TouchPhase::Cancelled, touch);
}

void Widget::tell(TouchPhase phase, const Touch& touch) const {
    // A copy, since the callback may replace itself.
    if (const TouchCallback callback = touchCallback_; callback && isAlive()) callback(phase, touch);
}

}  // namespace engine
