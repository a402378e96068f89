// The five slots of a team picker, the cards that stand on them and the team's power.
#pragma once

#include "client/logic/general_figure.h"

namespace morvex {

/// Only the look: the picker keeps the team, and tells the row of every change.
class TeamRow {
public:
    /// The layout holds "Image_1" to "Image_5" and "Image_power".
    explicit TeamRow(engine::Node& layout) : layout_(layout) {}

    /// Stands the card on the next free slot.
    GeneralFigure& append(std::unique_ptr<GeneralFigure> card);
    /// Flies the card from `origin` to a slot; those from there on make room.
    GeneralFigure& insert(size_t place, std::unique_ptr<GeneralFigure> card, const engine::Node& origin);
    /// The card fades on its way to `home`, or upwards without one; those behind it close the gap.
    void remove(size_t place, const engine::Node* home);
    /// The answer to a pick that finds the team full.
    void flash() const;
    void showPower(std::int64_t power) const;

    size_t placeOf(const GeneralFigure& card) const;

private:
    engine::Node& slot(size_t place) const;
    engine::Vec2 pointOf(const engine::Node& node) const;
    void slideFrom(size_t place) const;

    engine::Node& layout_;
    std::vector<GeneralFigure*> cards_;
};

}  // namespace morvex
