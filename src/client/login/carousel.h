// Three pedestals that a sideways drag turns from slot to slot.
#pragma once

#include <array>

#include "engine/scene/node.h"

namespace morvex {

class Carousel {
public:
    static constexpr int kPedestals = 3;
    static constexpr const char* kPedestalLayout = "GUI/createRole_pedestal.ExportJson";

    /// Adds the pedestals to the stage: the first in the centre, the second on the left, the third on the right.
    explicit Carousel(engine::Node& stage);

    /// Counted from 1.
    engine::Node& pedestal(int number) const { return *panel_table.at(number - 1); }
    int centre() const { return curPage; }

    /// `dx` is how far to the right of its start the finger is.
    void drag(double dx);
    /// Snaps on to the next slots when the drag was more than half a turn, else back.
    void release(double dx);

private:
    /// 1 for a drag to the right, -1 for one to the left.
    static int directionOf(double dx) { return dx >= 0 ? 1 : -1; }
    /// The index of the pedestal so many numbers after the one in the centre.
    int indexAfterCentre(int steps) const { return (curPage - 1 + steps + kPedestals) % kPedestals; }
    void layOut(int direction, double progress);

    // Where and how each pedestal rests.
    std::array<engine::Node*, kPedestals> panel_table{};
    std::array<engine::Vec2, kPedestals> pos_table{{{640, 30}, {401.5, 253.5}, {878.5, 253.5}}};
    std::array<double, kPedestals> scale_table{1, 0.5, 0.5};
    std::array<double, kPedestals> color_table{1, 0.8, 0.8};
    int curPage = 1;
};

}  // namespace morvex
