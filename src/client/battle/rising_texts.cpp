#include "client/battle/rising_texts.h"

#include <algorithm>

#include "client/battle/battle_member.h"
#include "engine/director.h"

namespace morvex {
namespace {

/// Texts keep below the top bar and this far inside the window's sides, on screen.
constexpr double kCeiling = 636;
constexpr double kSideMargin = 8;
/// The least that a text rises, on screen, when the top bar leaves it little room.
constexpr double kLeastRise = 24;
/// Between two texts, or a text and a name or a bar, on screen.
constexpr double kGap = 2;
/// So that a text moved to just clear of another is clear of it once rounded.
constexpr double kRoundingRoom = 1e-6;
/// The lanes beside the one over the head, on screen. A unit's lane is the first that no other unit's texts keep to.
constexpr std::array<double, 5> kLanes = {0, 64, -64, 128, -128};
/// Texts of two units that start this far apart in height do not share a lane, on screen.
constexpr double kLaneReach = 160;

double progress(double time, double wait, double length) {
    if (length <= 0) return time >= wait ? 1 : 0;
    return std::clamp((time - wait) / length, 0.0, 1.0);
}

engine::Rect rectAt(Vec2 bottom, engine::Size size) {
    return {bottom - Vec2{size.width / 2, 0}, size};
}

double rangeOverlap(double left, double right, double otherLeft, double otherRight) {
    return std::min(right, otherRight) - std::max(left, otherLeft);
}

}  // namespace

engine::Size RisingTexts::sizeOf(const Text& text) const {
    const engine::Rect bounds = text.node->worldBounds();
    return bounds.size;
}

void RisingTexts::add(engine::Node& node, const BattleMember& unit, const Rise& rise) {
    // The model carries its shift from its feet; the head is over the model.
    const Vec2 top{-40 + unit.frameShift, unit.heightInfo->height};
    Text text{.node = node, .unit = &unit, .rise = rise};
    text.start = unit.toWorld(top + Vec2{0, rise.from});
    text.end = unit.toWorld(top + Vec2{0, rise.to});
    const engine::Size size = sizeOf(text);
    text.end.y = std::min(text.end.y, kCeiling - size.height);
    text.start.y = std::min(text.start.y, text.end.y - kLeastRise);
    text.lane = laneFor(unit, text);
    text.lowest = text.start.y;
    node.setOpacity(0);
    texts_.push_back(text);
}

double RisingTexts::laneFor(const BattleMember& unit, const Text& text) const {
    for (const Text& other : texts_) {
        if (other.node && other.unit == &unit) return other.lane;
    }
    const double half = sizeOf(text).width / 2;
    double best = kLanes[0], leastCrowded = std::numeric_limits<double>::max();
    for (const double lane : kLanes) {
        const double x = text.start.x + lane;
        if (x - half < kSideMargin || x + half > engine::kDesignSize.width - kSideMargin) continue;
        double crowded = 0;
        for (const Text& other : texts_) {
            if (!other.node || other.unit == &unit || std::abs(other.start.y - text.start.y) > kLaneReach) continue;
            const double otherX = other.start.x + other.lane, otherHalf = sizeOf(other).width / 2;
            crowded += std::max(0.0, rangeOverlap(x - half, x + half, otherX - otherHalf, otherX + otherHalf) + kGap);
        }
        if (crowded == 0) return lane;
        if (crowded < leastCrowded) {
            leastCrowded = crowded;
            best = lane;
        }
    }
    return best;
}

void RisingTexts::arrange(double seconds, const std::vector<engine::Rect>& taken) {
    std::erase_if(texts_, [](const Text& text) { return !text.node; });
    std::vector<engine::Rect> placed = taken;
    for (auto text = texts_.rbegin(); text != texts_.rend(); ++text) {
        engine::Node& node = *text->node;
        text->age += seconds;
        const Rise& rise = text->rise;
        if (text->age >= rise.wait + std::max(rise.fade, rise.move)) {
            node.removeFromParent();
            continue;
        }
        const engine::Size size = sizeOf(*text);
        const double half = size.width / 2;
        const double rising = std::lerp(text->start.y, text->end.y, progress(text->age, rise.wait, rise.move));
        // Up past whatever stands in its way in its lane, until it stands clear.
        const auto placeIn = [&](double lane) {
            const double x =
                std::clamp(text->start.x + lane, kSideMargin + half, engine::kDesignSize.width - kSideMargin - half);
            engine::Rect rect = rectAt({x, std::max(rising, text->lowest)}, size);
            const auto inWay = [&] {
                return std::ranges::find_if(placed, [&](const engine::Rect& other) {
                    return rangeOverlap(rect.left(), rect.right(), other.left(), other.right()) > -kGap &&
                           rangeOverlap(rect.bottom(), rect.top(), other.bottom(), other.top()) > -kGap;
                });
            };
            for (auto covered = inWay(); covered != placed.end() && rect.top() <= kCeiling; covered = inWay())
                rect.origin.y = covered->top() + kGap + kRoundingRoom;
            return rect;
        };
        engine::Rect rect = placeIn(text->lane);
        // A text that has not shown yet tries the other lanes before it waits out of sight.
        for (size_t other = 0; rect.top() > kCeiling && !text->shown && other < kLanes.size(); ++other) {
            const engine::Rect there = placeIn(kLanes[other]);
            if (there.top() > kCeiling) continue;
            text->lane = kLanes[other];
            rect = there;
        }
        const bool fits = rect.top() <= kCeiling;
        text->shown = text->shown || fits;
        text->lowest = rect.bottom();
        const double faded = 1 - progress(text->age, rise.wait, rise.fade);
        node.setOpacity(fits ? 255 * faded : 0);
        node.place(node.parent()->toLocal({rect.center().x, rect.bottom()}), engine::anchor::kBottom);
        if (fits) placed.push_back(rect);
    }
}

std::vector<engine::Rect> RisingTexts::shown() const {
    std::vector<engine::Rect> rects;
    for (const Text& text : texts_) {
        if (text.node && text.node->opacity() > 0 && text.node->isVisible()) rects.push_back(text.node->worldBounds());
    }
    return rects;
}

}  // namespace morvex
