// A window onto a larger content that the finger drags.
#pragma once

#include "engine/ui/layout.h"

namespace engine {

/// What is added to it goes into its inner container, whose lower left corner is (0, 0) for the children.
class ScrollView : public Layout {
public:
    enum class Direction { Vertical, Horizontal, Both };

    explicit ScrollView(Size size = {}, Direction direction = Direction::Vertical);

    Direction direction() const { return direction_; }
    void setDirection(Direction direction) { direction_ = direction; }
    /// Whether the content can be pulled past its ends, and springs back.
    void setBounceEnabled(bool bounces) { bounces_ = bounces; }
    /// Whether the content glides on after the finger has left; it does unless told otherwise.
    void setInertiaEnabled(bool glides) { glides_ = glides; }
    /// Called whenever the content has moved.
    void setScrollListener(std::function<void()> listener) { listener_ = std::move(listener); }

    Node& inner() { return childHost(); }
    Size innerSize() const { return childHost().contentSize(); }
    /// Never smaller than the view. The content stays as far from its top and its left end as it was.
    void setInnerSize(Size size);
    /// Of the content's lower left corner in the view; both numbers are 0 or less.
    Vec2 innerPosition() const { return childHost().position(); }
    /// Ends any gliding, and keeps within the ends.
    void setInnerPosition(Vec2 position);

    // 0 % is the top or the left end. Without seconds the content jumps.

    double percentVertical() const;
    void scrollToPercentVertical(double percent, double seconds = 0);
    void scrollToPercentHorizontal(double percent, double seconds = 0);

protected:
    ScrollView(const ScrollView& other);
    std::unique_ptr<Node> copy() const override { return std::unique_ptr<Node>(new ScrollView(*this)); }
    void onResize() override;
    void onFingerDown() override;
    bool wantsDrag(Vec2 travel) const override;
    void onDrag(Vec2 offset) override;
    void onDragEnd() override;

    void scrollTo(Vec2 position, double seconds, std::function<void()> onArrival = {});

private:
    Vec2 lowestPosition() const;
    Vec2 withinEnds(Vec2 position) const;
    void moveInner(Vec2 position);
    void step();
    void glide();

    Direction direction_;
    bool bounces_ = false;
    bool glides_ = true;
    Size askedSize_;
    /// How far the content's top was above the view's when it was last moved.
    double fromTop_ = 0;
    std::function<void()> listener_;

    bool dragging_ = false;
    Vec2 draggedThisStep_;
    /// Pixels a step.
    Vec2 velocity_;
    Timer motion_;
};

}  // namespace engine
