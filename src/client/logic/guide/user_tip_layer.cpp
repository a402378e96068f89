/*
 * Lays a darkened bar with the narrator's picture and a line of text over the running scene, and
 * reports the guide step as finished when a touch ends.
 */
#include "client/logic/guide/user_tip_layer.h"

#include "client/game.h"
#include "client/widgets/factories.h"
#include "client/widgets/screen.h"

namespace morvex {

using namespace engine;

UserTipLayer& UserTipLayer::showTip(const std::string& text) {
    return runningScene().addChild(std::make_unique<UserTipLayer>(text), ORDER_GUIDE_LAYER);
}

UserTipLayer::UserTipLayer(const std::string& text) {
    constexpr double kBarHeight = 160;
    Node& bar = addChild(utils::getLayoutWidget({kDesignSize.width, kBarHeight}, "UI/bg_black.png"));
    Node& narrator = utils::addAt(bar, utils::getImage("guide/guider.png"), {35, 50}, anchor::kBottomLeft);
    utils::addAt(bar, makePrompt(text), {narrator.boundingBox().right() + 20, kBarHeight / 2}, anchor::kLeft);

    // The listener claims each touch when it begins, since only a claimed touch is followed to its
    // end.
    addTouchListener({.began = [](const Touch&) { return true; },
                      .ended = [](const Touch&) { game().finishGuideStep(GuideFinish::TipBarTapped); }});
}

}  // namespace morvex
