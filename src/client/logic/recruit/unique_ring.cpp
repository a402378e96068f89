#include "client/logic/recruit/unique_ring.h"

#include <fmt/format.h>

#include <cmath>

namespace morvex {

using namespace engine;

namespace {

constexpr double kShrink = 0.5;
constexpr double kDimming = 0.2;
/// Above every place while the front widget is dragged.
constexpr int kDraggedZ = 20;

void setLook(Node& widget, double scale, double brightness) {
    const auto channel = static_cast<std::uint8_t>(std::lround(255 * std::clamp(brightness, 0.0, 1.0)));
    widget.setScale(scale);
    widget.setColor({channel, channel, channel});
}

int wrap(int place) {
    return (place + UniqueRing::kPlaces) % UniqueRing::kPlaces;
}

}  // namespace

// Place 2 stands left of the front, edge to edge, and 3 and 4 each right of the one before; each has half the scale of
// the one before and stands higher by half of that one's height. The back is centred, and 6 to 8 mirror 4 to 2.
const std::array<UniqueRing::Place, UniqueRing::kPlaces> UniqueRing::kPlaceTable = {{
    {1, {640, 30}, 1.0},
    {0.5, {250, 340}, 0.8},
    {0.25, {445, 495}, 0.6},
    {0.125, {542.5, 572.5}, 0.4},
    {0.0625, {640, 611.25}, 0.2},
    {0.125, {737.5, 572.5}, 0.4},
    {0.25, {835, 495}, 0.6},
    {0.5, {1030, 340}, 0.8},
}};

UniqueRing::UniqueRing(Node& stage) {
    for (int i = 0; i < kPlaces; ++i) {
        auto widget = std::make_unique<Layout>();
        widget->setContentSize(kWidgetSize);
        widget->setAnchor(anchor::kBottom);
        widget->setName(fmt::format("Panel_general_{}", i + 1));
        panel_table[i] = &stage.addChild(std::move(widget));
        place_[i] = i;
    }
    layOut(1, 0);
    stackByPlace();
}

bool UniqueRing::comesForward(int place, int direction) {
    // Dragging right, places 2 to 5 come forward; dragging left, places 5 to 8.
    return direction > 0 ? place >= 1 && place <= 4 : place >= 4;
}

void UniqueRing::layOut(int direction, double progress) {
    for (int i = 0; i < kPlaces; ++i) {
        const Place& from = kPlaceTable[place_[i]];
        const Place& to = kPlaceTable[wrap(place_[i] - direction)];
        panel_table[i]->setPosition(from.position + (to.position - from.position) * progress);
        if (comesForward(place_[i], direction)) {
            setLook(*panel_table[i], from.scale / (1 - kShrink * progress), from.brightness + kDimming * progress);
        } else {
            setLook(*panel_table[i], from.scale * (1 - kShrink * progress), from.brightness - kDimming * progress);
        }
    }
}

void UniqueRing::stackByPlace() {
    for (int i = 0; i < kPlaces; ++i) {
        const int place = place_[i];
        // The nearer a place is to the front, the higher it lies.
        panel_table[i]->setZOrder(kPlaces - std::min(place, kPlaces - place));
    }
}

void UniqueRing::drag(double dx) {
    layOut(directionOf(dx), std::min(1.0, std::abs(dx) / kFullTurn));
    frontWidget().setZOrder(kDraggedZ);
}

bool UniqueRing::release(double dx) {
    const int direction = directionOf(dx);
    const bool turned = std::abs(dx) > kFullTurn / 2;
    layOut(direction, turned ? 1 : 0);
    if (turned) {
        for (int& place : place_) place = wrap(place - direction);
        curPage = (curPage - 1 + direction + kPlaces) % kPlaces + 1;
    }
    stackByPlace();
    return turned;
}

}  // namespace morvex
