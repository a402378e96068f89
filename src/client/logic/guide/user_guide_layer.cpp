#include "client/logic/guide/user_guide_layer.h"

#include <ranges>

#include "client/guide_anchors.h"
#include "client/public/factories.h"
#include "client/widgets/dialog.h"
#include "engine/director.h"
#include "engine/scene/action.h"

namespace morvex {

using namespace engine;

namespace {

constexpr int kMostTries = 3;

bool isFirstBattleHead(const Node* widget) {
    return widget && (widget == anchors().First_Battle_General_Head1.get() ||
                      widget == anchors().First_Battle_General_Head2.get() ||
                      widget == anchors().First_Battle_General_Head3.get());
}

bool isInView(const Node& widget) {
    return widget.isShown() && Rect{{}, kDesignSize}.contains(widget.worldBounds().center());
}

}  // namespace

UserGuideLayer& UserGuideLayer::showGuide(const GuidePointer& pointer) {
    return runningScene().addChild(std::make_unique<UserGuideLayer>(pointer), ORDER_GUIDE_LAYER, ORDER_GUIDE_LAYER);
}

UserGuideLayer::UserGuideLayer(const GuidePointer& pointer)
    : marks_(add<Node>()), circle_(marks_.addChild(utils::getImage("guide/circle.png"))) {
    if (isFirstBattleHead(pointer.widget)) setOpacity(0);
    if (pointer.widget) widget_ = pointer.widget;
    marks_.setPosition({std::abs(pointer.point.x), pointer.point.y});

    const Action swell = act::scaleBy(0.3, 1.2);
    circle_.runAction(act::repeatForever(act::sequence({swell, swell.reverse()})));
    if (pointer.text) addPromptBox(*pointer.text, pointer.arrow);
    addFinger(pointer.arrow);

    if (pointer.masking) addTouchListener({.began = [this](const Touch& touch) { return masks(touch.location); }});
    schedule(0, [this] { follow(); });
}

void UserGuideLayer::addFinger(int arrow) {
    constexpr double kAngles[] = {-45, 45, 135, -135};
    if (arrow < GuideDirectionLeftUp || arrow > GuideDirectionLeftDown) return;
    utils::addAt(marks_, utils::getImage("guide/finger.png"), {}, anchor::kTop).setRotation(kAngles[arrow - 1]);
}

void UserGuideLayer::addPromptBox(const std::string& text, int arrow) {
    auto box = utils::getImage("guide/dialog.png");
    const Size size = box->contentSize();
    utils::addAt(*box, makePrompt(text), {145, size.height - 150}, anchor::kTopLeft).setWrapWidth(270);
    utils::addAt(*box, utils::getImage("guide/guider.png"), {80, 6}, anchor::kBottom).setScale(0.75);
    const bool isAbove = arrow == GuideDirectionRightDown || arrow == GuideDirectionLeftDown;
    boxOffset_ = {-size.width / 2 - 150, isAbove ? 80 : -size.height};
    box_ = &utils::addAt(marks_, std::move(box), boxOffset_, anchor::kBottomLeft);
}

bool UserGuideLayer::masks(Vec2 point) {
    if (!circle_.hitTest(point)) return tries_ < kMostTries;
    ++tries_;
    return false;
}

void UserGuideLayer::follow() {
    const bool canBeTouched = !widget_ || (*widget_ && isInView(**widget_));
    setVisible(canBeTouched && !isCovered());
    if (widget_ && canBeTouched) marks_.setPosition((*widget_)->worldBounds().center());
    if (!box_) return;
    // Near an edge the box gives way, so that its text is never cut off.
    const Vec2 corner = spot() + boxOffset_;
    const Size size = box_->contentSize();
    box_->setPosition(Vec2{std::max(0.0, std::min(corner.x, kDesignSize.width - size.width)),
                           std::max(0.0, std::min(corner.y, kDesignSize.height - size.height))} -
                      spot());
}

bool UserGuideLayer::isCovered() const {
    const std::vector<Node*> layers = parent()->children();
    for (const Node* layer : std::views::reverse(layers)) {
        if (widget_ && (*widget_)->isInside(*layer)) break;
        if (layer->zOrder() >= zOrder() || !layer->isVisible()) continue;
        if (widget_ ? layer->isClosable() : dynamic_cast<const Dialog*>(layer) != nullptr) return true;
    }
    return false;
}

void UserGuideLayer::closeGuide() {
    removeFromParent();
    director().removeUnusedTextures();
}

}  // namespace morvex
