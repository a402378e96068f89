/*
 * Moves an inner container behind a clipped window, its position running from lowestPosition() up
 * to 0 on both axes. Drags, glides and timed scrolls all end in moveInner(), which keeps the
 * distance from the top and tells the listener. They share one timer, motion_, so a new motion
 * cancels the one before it. During a drag step() measures the speed, and after it the same timer
 * drives glide() until the content rests.
 */
#include "engine/ui/scroll_view.h"

#include <utility>

#include "engine/director.h"
#include "engine/scene/action.h"
#include "engine/scene/input.h"

namespace engine {
namespace {

/// How far the finger travels before a touch counts as a drag.
constexpr double kDragStart = 10;
constexpr double kFriction = 0.94;
constexpr double kMaxSpeed = 60;
constexpr double kRestSpeed = 0.3;
/// The share of a drag that counts beyond the ends.
constexpr double kResistance = 0.4;
/// The share of the overshoot that the spring takes back each step.
constexpr double kSpring = 0.2;

}  // namespace

ScrollView::ScrollView(Size size, Direction direction) : direction_(direction) {
    // The container has to be there before it can be made the host of later children.
    add<Node>();
    hostChildrenInFirstChild();
    setClipping(true);
    setTouchEnabled(true);
    setContentSize(size);
}

// Listener, timer and drag state are left out: a running motion holds a pointer to the view it was
// started on.
ScrollView::ScrollView(const ScrollView& other)
    : Layout(other),
      direction_(other.direction_),
      bounces_(other.bounces_),
      glides_(other.glides_),
      askedSize_(other.askedSize_),
      fromTop_(other.fromTop_) {}

void ScrollView::onResize() {
    // Uses the size asked for, not the enlarged one: content of 300 in a view of 400 is stretched
    // to 400, but shrinks again with the view.
    setInnerSize(askedSize_);
}

void ScrollView::setInnerSize(Size size) {
    askedSize_ = size;
    inner().setContentSize({std::max(size.width, contentSize().width), std::max(size.height, contentSize().height)});
    // With a view of 100 and content of 300, the top shows at y = -200. If the content grows to
    // 500, y becomes -400 and the top still shows.
    moveInner(withinEnds({innerPosition().x, lowestPosition().y + fromTop_}));
}

void ScrollView::setInnerPosition(Vec2 position) {
    motion_.cancel();
    moveInner(withinEnds(position));
}

Vec2 ScrollView::lowestPosition() const {
    return {contentSize().width - innerSize().width, contentSize().height - innerSize().height};
}

Vec2 ScrollView::withinEnds(Vec2 position) const {
    const Vec2 lowest = lowestPosition();
    return {std::fmin(std::fmax(position.x, lowest.x), 0.0), std::fmin(std::fmax(position.y, lowest.y), 0.0)};
}

void ScrollView::moveInner(Vec2 position) {
    // Stored even if the position stays the same, since a new size alone changes this distance.
    fromTop_ = position.y - lowestPosition().y;
    if (position == innerPosition()) return;
    inner().setPosition(position);
    if (const auto listener = listener_) listener();
}

double ScrollView::percentVertical() const {
    // Content no taller than the view has nothing to scroll, and gives 0 instead of a division by
    // zero.
    return lowestPosition().y < 0 ? 100 * fromTop_ / -lowestPosition().y : 0;
}

void ScrollView::scrollToPercentVertical(double percent, double seconds) {
    // The top is at the lowest y, hence the reversal: with a lowest y of -200, 25 percent leads to
    // -150.
    scrollTo({innerPosition().x, lowestPosition().y * (1 - percent / 100)}, seconds);
}

void ScrollView::scrollToPercentHorizontal(double percent, double seconds) {
    scrollTo({lowestPosition().x * percent / 100, innerPosition().y}, seconds);
}

void ScrollView::scrollTo(Vec2 position, double seconds, std::function<void()> onArrival) {
    // A jump does not call onArrival.
    if (seconds <= 0) return setInnerPosition(position);
    motion_.cancel();
    const auto move = [this, from = innerPosition(), to = withinEnds(position)](double t) {
        // Not setInnerPosition(), which would cancel the very action that runs this.
        moveInner(lerp(from, to, t));
    };
    const auto arrive = [onArrival] {
        if (onArrival) onArrival();
    };
    motion_ = runAction(act::sequence({act::easeOut(act::tween(seconds, move), 2), act::call(arrive)}));
}

void ScrollView::onFingerDown() {
    // Stops a glide, but a timed scroll runs on until a drag begins.
    velocity_ = {};
}

bool ScrollView::wantsDrag(Vec2 travel) const {
    const double across = std::abs(travel.x);
    const double down = std::abs(travel.y);
    if (std::max(across, down) <= kDragStart) return false;
    // A travel of (12, 5) suits a horizontal view and (5, 12) a vertical one; a tie counts as
    // vertical.
    return direction_ == Direction::Both || (direction_ == Direction::Horizontal) == (across > down);
}

void ScrollView::onDrag(Vec2 offset) {
    // Only the first call of a drag swaps the running motion for step().
    if (!std::exchange(dragging_, true)) {
        motion_.cancel();
        motion_ = schedule(0, [this] { step(); });
    }
    if (direction_ == Direction::Vertical) offset.x = 0;
    if (direction_ == Direction::Horizontal) offset.y = 0;
    draggedThisStep_ += offset;

    const Vec2 wanted = innerPosition() + offset;
    const Vec2 allowed = withinEnds(wanted);
    if (!bounces_) return moveInner(allowed);
    moveInner(innerPosition() + Vec2{offset.x * (wanted.x == allowed.x ? 1 : kResistance),
                                     offset.y * (wanted.y == allowed.y ? 1 : kResistance)});
}

void ScrollView::onDragEnd() {
    dragging_ = false;
    draggedThisStep_ = {};
    if (!glides_) velocity_ = {};
    if (velocity_.length() > kMaxSpeed) velocity_ = velocity_ * (kMaxSpeed / velocity_.length());
}

void ScrollView::step() {
    if (!dragging_) return glide();
    // Averages the old speed with this step's travel, so a finger that holds still before letting
    // go halves the speed at each step.
    velocity_ = lerp(velocity_, std::exchange(draggedThisStep_, {}), 0.5);
    // The widget under the finger may be removed in mid-drag, and then never reports the release.
    if (director().input().claimants().empty()) onDragEnd();
}

void ScrollView::glide() {
    const Vec2 wanted = innerPosition() + velocity_;
    const Vec2 allowed = withinEnds(wanted);
    velocity_ = {velocity_.x * (wanted.x == allowed.x ? kFriction : 0.5),
                 velocity_.y * (wanted.y == allowed.y ? kFriction : 0.5)};
    // Rests only when slow and less than a pixel past an end; setInnerPosition() then also cancels
    // the timer.
    if (velocity_.length() < kRestSpeed && (wanted - allowed).length() < 1) return setInnerPosition(allowed);
    // With bounce, an overshoot of 10 shrinks to 8 before the next step's speed is added.
    moveInner(bounces_ ? lerp(wanted, allowed, kSpring) : allowed);
}

}  // namespace engine
