/*
 * Turns a sideways finger travel into the places, sizes and brightness of three pedestals. The
 * three tables hold the resting state of each pedestal and are read by layOut, which only blends
 * between them. During a drag the tables stay untouched, so each call starts from the same rest;
 * release alone rotates them and moves curPage on.
 */
#include "client/login/carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout_reader.h"

namespace morvex {

using namespace engine;

namespace {

/// The length of the drag that moves every pedestal on by one slot.
constexpr double kFullTurn = 225;
constexpr double kSideShrink = 0.5;
constexpr double kSideDimming = 0.2;

void setLook(Node& pedestal, double scale, double brightness) {
    const auto channel = static_cast<std::uint8_t>(std::lround(255 * brightness));
    pedestal.setScale(scale);
    pedestal.setColor({channel, channel, channel});
}

/// Every entry takes the place of its successor, or against that direction of its predecessor.
void turn(auto& table, int direction) {
    std::ranges::rotate(table, direction > 0 ? table.end() - 1 : table.begin() + 1);
}

}  // namespace

Carousel::Carousel(Node& stage) {
    const auto first = loadLayout(kPedestalLayout);
    for (int i = 0; i < kPedestals; ++i) panel_table[i] = &stage.addChild(clone(*first), kPedestals - i);
    layOut(1, 0);
}

// Each pedestal heads for the slot of its predecessor, or for direction -1 of its successor. The
// centre one shrinks from 1 to 0.5 while the incoming one is divided by the same factor: at
// progress 0.5 the factor is 0.75, giving 0.75 and about 0.67. At progress 0 the direction makes
// no difference.
void Carousel::layOut(int direction, double progress) {
    const int outgoing = indexAfterCentre(0);
    const int incoming = indexAfterCentre(direction);
    for (int i = 0; i < kPedestals; ++i) {
        const Vec2 target = pos_table[(i - direction + kPedestals) % kPedestals];
        panel_table[i]->setPosition(pos_table[i] + (target - pos_table[i]) * progress);
        setLook(*panel_table[i], scale_table[i], color_table[i]);
    }
    const double shrink = 1 - kSideShrink * progress;
    const double dimming = kSideDimming * progress;
    setLook(*panel_table[outgoing], scale_table[outgoing] * shrink, color_table[outgoing] - dimming);
    setLook(*panel_table[incoming], scale_table[incoming] / shrink, color_table[incoming] + dimming);
}

void Carousel::drag(double dx) {
    const int direction = directionOf(dx);
    layOut(direction, std::min(1.0, std::abs(dx) / kFullTurn));
    for (int behind = 0; behind < kPedestals; ++behind) {
        panel_table[indexAfterCentre(behind * direction)]->setZOrder(kPedestals - behind);
    }
}

void Carousel::release(double dx) {
    const int direction = directionOf(dx);
    const bool committed = std::abs(dx) / kFullTurn > 0.5;
    // The final layout has to come before the tables turn, as it still reads the old rest. A drag
    // of exactly 112.5 goes back.
    layOut(direction, committed ? 1 : 0);
    if (!committed) return;
    turn(pos_table, direction);
    turn(scale_table, direction);
    turn(color_table, direction);
    curPage = indexAfterCentre(direction) + 1;
}

}  // namespace morvex
