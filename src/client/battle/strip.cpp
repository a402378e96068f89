/*
 * Turns health and power points into the horizontal scale of a picture anchored at its bottom
 * left. A gauge must be filled before it is updated, since show() uses the node that fill() adds.
 */
#include "client/battle/strip.h"

#include "engine/scene/action.h"

namespace morvex {

Strip::Strip() : Sprite("battle/bar_bg.png") {}

void Strip::hpStripWithData(double hp, std::optional<double> max) {
    fill(hp_, hp, max.value_or(hp), "battle/bar_red.png", 3.5);
}

void Strip::updateHPMax(double change) {
    hp_.max += change;
    hp_.points += std::max(0.0, change);
    hp_.show();
}

void Strip::fill(Gauge& gauge, double points, double max, const char* picture, double inset) {
    gauge = {points, max, &add<Sprite>(picture)};
    gauge.content->place({inset, inset}, engine::anchor::kBottomLeft);
    gauge.content->setScaleX(gauge.share());
}

void Strip::update(Gauge& gauge, double change, double floor) {
    const double changed = gauge.points + change;
    // With 30 points and a floor of 1, a loss of 40 leaves 1, while a loss of exactly 30 leaves 0.
    gauge.points = changed < 0 ? floor : std::min(changed, gauge.max);
    gauge.show();
}

void Strip::Gauge::show() {
    content->stopAllActions();
    content->runAction(engine::act::scaleTo(0.3, {share(), 1}));
}

}  // namespace morvex
