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
    void updateHP(double change, double floor = 0) { update(hp_, change, floor); }
    /// A higher maximum brings as many hit points with it; a lower one takes none away.
    void updateHPMax(double change);
    double getHP() const { return hp_.points; }

    // As a blue bar of power, of which it can hold two kinds. Each stays between 0 and its maximum.

    void mpStripWithData(double mp, double max) { fill(mp_, mp, max); }
    void apStripWithData(double ap, double max) { fill(ap_, ap, max); }
    void updateMP(double change) { update(mp_, change); }
    void updateAP(double change) { update(ap_, change); }
    double getMP() const { return mp_.points; }
    double getAP() const { return ap_.points; }

private:
    struct Gauge {
        double points = 0;
        double max = 0;
        engine::Node* content = nullptr;

        double share() const { return max > 0 ? std::min(points / max, 1.0) : 0; }
        void show();
    };

    void fill(Gauge& gauge, double points, double max, const char* picture = "battle/bar_blue.png", double inset = 1);
    static void update(Gauge& gauge, double change, double floor = 0);

    Gauge hp_, mp_, ap_;
};

}  // namespace morvex
