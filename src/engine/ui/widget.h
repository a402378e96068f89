// The base of everything that a layout is made of.
#pragma once

#include "engine/scene/node.h"

namespace engine {

/// Anchored at its centre. It claims and swallows the touches on its content while it is shown, enabled and
/// touchable. Whether it looks so is a separate state, `bright`.
class Widget : public Node {
public:
    /// A release outside the widget, or after a scroll view has taken the drag, is `Cancelled`.
    using TouchCallback = std::function<void(TouchPhase, const Touch&)>;

    Widget();

    bool isTouchEnabled() const { return touchable_; }
    void setTouchEnabled(bool touchable) { touchable_ = touchable; }
    /// A disabled widget takes no touches, nor does any widget inside it.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isBright() const { return bright_; }
    void setBright(bool bright) { bright_ = bright; }
    /// Looks pressed: while the finger is on it, or for as long as the game says so.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    /// A widget has one; a second replaces the first.
    void setTouchCallback(TouchCallback callback) { touchCallback_ = std::move(callback); }

protected:
    Widget(const Widget& other);
    std::unique_ptr<Node> copy() const override { return std::unique_ptr<Node>(new Widget(*this)); }

    /// A touch has ended on the widget; called before the touch callback.
    virtual void onRelease() {}

    // A drag that starts on a widget is offered to it and then to the widgets around it, from the inside out.

    /// The finger has come down on the widget or on one inside it.
    virtual void onFingerDown() {}
    virtual bool wantsDrag(Vec2 /*travel*/) const { return false; }
    /// The offset is in the widget's own coordinates.
    virtual void onDrag(Vec2 /*offset*/) {}
    virtual void onDragEnd() {}

private:
    void listen();
    std::vector<Widget*> selfAndAround();
    bool began(const Touch& touch);
    void moved(const Touch& touch);
    void ended(const Touch& touch, bool lifted);
    void tell(TouchPhase phase, const Touch& touch) const;

    bool touchable_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    TouchCallback touchCallback_;
    Weak<Widget> dragTaker_;
};

}  // namespace engine
