// The ring of the unique generals: eight places, the front one large and bright, the back one small and dim, which
// a sideways drag turns by one place at most.
#pragma once

#include <array>

#include "engine/ui/layout.h"

namespace morvex {

class UniqueRing {
public:
    static constexpr int kPlaces = 8;
    /// The length of a drag that carries every widget all the way to its next place.
    static constexpr double kFullTurn = 225;
    static constexpr engine::Size kWidgetSize{520, 620};

    struct Place {
        double scale;
        engine::Vec2 position;
        double brightness;
    };
    /// Place 1 is the front, 5 the back; each widget's anchor is its bottom centre.
    static const std::array<Place, kPlaces> kPlaceTable;

    /// Adds the eight widgets to the stage, widget i on place i.
    explicit UniqueRing(engine::Node& stage);

    /// Counted from 1.
    engine::Layout& widget(int number) const { return *panel_table.at(number - 1); }
    /// The number of the widget at the front.
    int front() const { return curPage; }
    engine::Layout& frontWidget() const { return widget(curPage); }
    /// The place that widget stands on now, from 1.
    int placeOf(int number) const { return place_.at(number - 1) + 1; }

    /// `dx` is how far right of its start the finger is. Draws every widget that part of the way to its next place.
    void drag(double dx);
    /// Moves on by one place when the drag went more than half a turn, else back. Whether it moved.
    bool release(double dx);

private:
    /// 1 for a drag to the right, which brings the widget on place 2 to the front; -1 for one to the left.
    static int directionOf(double dx) { return dx >= 0 ? 1 : -1; }
    static bool comesForward(int place, int direction);
    void layOut(int direction, double progress);
    void stackByPlace();

    std::array<engine::Layout*, kPlaces> panel_table{};
    /// The place of each widget, from 0.
    std::array<int, kPlaces> place_{};
    int curPage = 1;
};

}  // namespace morvex
