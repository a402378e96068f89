// The health bar of a unit.
#pragma once

#include "engine/scene/sprite.h"

namespace morvex {

/// It keeps hit points of its own, and those are what decides that the unit has fallen.
class Strip : public engine::Sprite {
public:
    /// The empty frame.
    Strip();

    void hpStripWithData(double hp, std::optional<double> max = {});
    /// Stops at the maximum. A loss of more than there is leaves `floor`.
    void updateHP(double change, double floor = 0);
    /// A higher maximum brings as many hit points with it; a lower one takes none away.
    void updateHPMax(double change);
    double getHP() const { return HP; }

private:
    double filledShare() const;
    void showShare();

    double HP = 0;
    double HPMax = 0;
    engine::Node* content_ = nullptr;
};

}  // namespace morvex
