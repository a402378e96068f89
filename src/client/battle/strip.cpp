#include "client/battle/strip.h"

#include "engine/scene/action.h"

namespace morvex {

Strip::Strip() : Sprite("battle/bar_bg.png") {}

void Strip::hpStripWithData(double hp, std::optional<double> max) {
    HP = hp;
    HPMax = max.value_or(hp);
    content_ = &add<Sprite>("battle/bar_red.png");
    content_->place({3.5, 3.5}, engine::anchor::kBottomLeft);
    content_->setScaleX(filledShare());
}

void Strip::updateHP(double change, double floor) {
    HP = HP + change < 0 ? floor : std::min(HP + change, HPMax);
    showShare();
}

void Strip::updateHPMax(double change) {
    HPMax += change;
    HP += std::max(0.0, change);
    showShare();
}

double Strip::filledShare() const {
    return HPMax > 0 ? std::min(HP / HPMax, 1.0) : 0;
}

void Strip::showShare() {
    content_->stopAllActions();
    content_->runAction(engine::act::scaleTo(0.3, {filledShare(), 1}));
}

}  // namespace morvex
