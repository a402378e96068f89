#include "client/logic/guide/user_guide_layer.h"

#include <ranges>
#include <tuple>

#include "client/guide_anchors.h"
#include "client/logic/guide/user_guide.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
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

Vec2 centreOf(const Node& widget) {
    const auto [corner, size] = UserGuide::convertPos(widget);
    return corner + Vec2{size.width / 2, size.height / 2};
}

bool isInView(const Node& widget) {
    return widget.isShown() && Rect{{}, kDesignSize}.contains(widget.worldBounds().center());
}

/// The part of the box that its board fills; the narrator's head rises above it.
constexpr double kBoardHeight = 150;
constexpr double kBoxAside = 150;
constexpr int kFramesBetweenPlacings = 30;
constexpr double kBoxSlide = 20;

/// The buttons and the item icons in view beneath the overlay, the one that it points at among them: what a prompt
/// points at or names.
void collectButtons(const Node& node, const Node& overlay, std::vector<Rect>& found) {
    if (&node == &overlay || !node.isVisible()) return;
    const bool isIcon = node.name().starts_with("Icon_");
    if ((dynamic_cast<const Button*>(&node) || isIcon) && node.isShown()) found.push_back(node.worldBounds());
    for (const Node* child : node.children()) collectButtons(*child, overlay, found);
}

/// Where the node and what it shows lie, all together.
Rect shownExtent(const Node& node) {
    Rect extent = node.worldBounds();
    for (const Node* child : node.children()) {
        if (!child->isShown()) continue;
        const Rect part = shownExtent(*child);
        if (part.isEmpty()) continue;
        extent = extent.isEmpty()
                     ? part
                     : Rect::between({std::min(extent.left(), part.left()), std::min(extent.bottom(), part.bottom())},
                                     {std::max(extent.right(), part.right()), std::max(extent.top(), part.top())});
    }
    return extent;
}

bool holdsTouchable(const Node& node) {
    return std::ranges::any_of(node.children(), [](const Node* child) {
        const auto* widget = dynamic_cast<const Widget*>(child);
        return child->isVisible() && ((widget && widget->isTouchEnabled()) || holdsTouchable(*child));
    });
}

/// The smaller places beneath the overlay that take a tap without being buttons, such as the generals of the recruit
/// platform, with all that they show: what a prompt like "pick one" names. A container of such places, like a list,
/// is not one.
void collectTouchAreas(const Node& node, const Node& overlay, std::vector<Rect>& found) {
    if (&node == &overlay || !node.isVisible()) return;
    const auto* widget = dynamic_cast<const Widget*>(&node);
    if (widget && !dynamic_cast<const Button*>(&node) && widget->isTouchEnabled() && node.isShown() &&
        !holdsTouchable(node)) {
        const Rect extent = shownExtent(node);
        if (extent.size.width < kDesignSize.width / 2) found.push_back(extent);
    }
    for (const Node* child : node.children()) collectTouchAreas(*child, overlay, found);
}

/// The texts shown on the screen of the spot, outside the overlay.
void collectTexts(const Node& node, const Node& overlay, std::vector<Rect>& found) {
    if (&node == &overlay || !node.isVisible()) return;
    if (dynamic_cast<const Label*>(&node) && node.isShown()) found.push_back(node.worldBounds());
    for (const Node* child : node.children()) collectTexts(*child, overlay, found);
}

/// The layer of the scene that holds the node.
const Node* layerOf(const Node& node, const Node& scene) {
    const Node* layer = &node;
    while (layer->parent() && layer->parent() != &scene) layer = layer->parent();
    return layer->parent() == &scene ? layer : nullptr;
}

/// The node and those below it that are drawn.
int countShown(const Node& node) {
    if (!node.isVisible()) return 0;
    int count = 1;
    for (const Node* child : node.children()) count += countShown(*child);
    return count;
}

/// The cards that come up over the guide, such as a level-up, which the box must not lie under.
void collectCardsAbove(const Node& scene, const Node& overlay, std::vector<Rect>& found) {
    for (const Node* layer : scene.children()) {
        const auto* dialog = dynamic_cast<const Dialog*>(layer);
        if (dialog && layer->isVisible() && layer->zOrder() > overlay.zOrder())
            found.push_back(dialog->root.worldBounds());
    }
}

/// The pop-up card that the widget sits on, which the box had better leave readable; none on a full-screen window.
std::optional<Rect> cardAround(const Node& widget) {
    for (const Node* node = &widget; node; node = node->parent()) {
        const auto* dialog = dynamic_cast<const Dialog*>(node);
        if (!dialog) continue;
        const Rect card = dialog->root.worldBounds();
        if (card.size.width < kDesignSize.width / 2) return card;
        return {};
    }
    return {};
}

Vec2 insideWindow(Vec2 corner, Size size) {
    return {std::max(0.0, std::min(corner.x, kDesignSize.width - size.width)),
            std::max(0.0, std::min(corner.y, kDesignSize.height - size.height))};
}

}  // namespace

UserGuideLayer& UserGuideLayer::showGuide(const GuidePointer& pointer) {
    return runningScene().addChild(std::make_unique<UserGuideLayer>(pointer), ORDER_GUIDE_LAYER, ORDER_GUIDE_LAYER);
}

UserGuideLayer::UserGuideLayer(const GuidePointer& pointer)
    : marks_(add<Node>()), circle_(marks_.addChild(utils::getImage("guide/circle.png"))) {
    if (isFirstBattleHead(pointer.widget)) setOpacity(0);
    if (pointer.widget) widget_ = pointer.widget;
    screen_ = pointer.screen;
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
    boxAbove_ = arrow == GuideDirectionRightDown || arrow == GuideDirectionLeftDown;
    boxOffset_ = {-size.width / 2 - kBoxAside, boxAbove_ ? 80 : -size.height};
    box_ = &utils::addAt(marks_, std::move(box), boxOffset_, anchor::kBottomLeft);
    // The finger's wrist may reach over the box, and it goes beneath it, so that it never hides the text.
    box_->setZOrder(1);
}

bool UserGuideLayer::masks(Vec2 point) {
    // A control that cannot be used holds nobody back: the player may leave the screen instead.
    const auto* control = widget_ && *widget_ ? dynamic_cast<const Widget*>(&**widget_) : nullptr;
    if (control && !control->isEnabled()) return false;
    if (!circle_.hitTest(point)) return tries_ < kMostTries;
    ++tries_;
    return false;
}

void UserGuideLayer::follow() {
    const bool canBeTouched = !widget_ || (*widget_ && isInView(**widget_));
    setVisible(canBeTouched && !isCovered());
    if (widget_ && canBeTouched) marks_.setPosition(centreOf(**widget_));
    if (!box_) return;
    // The screen of the spot may still be filling in, as its pictures and its replies come: the box is placed again
    // as soon as it shows more or less, and now and then as well, for what has only moved.
    const int shown = shownOnScreen();
    if (spot() == boxSpot_ && shown == shownWhenPlaced_ && ++framesSincePlaced_ < kFramesBetweenPlacings) return;
    boxSpot_ = spot();
    shownWhenPlaced_ = shown;
    framesSincePlaced_ = 0;
    placeBox();
}

int UserGuideLayer::shownOnScreen() const {
    const Node* scene = parent();
    const Node* screen = scene && widget_ && *widget_ ? layerOf(**widget_, *scene) : nullptr;
    return screen ? countShown(*screen) : 0;
}

void UserGuideLayer::placeBox() {
    const Size size = box_->contentSize();
    std::vector<Rect> buttons, areas, texts;
    if (const Node* scene = parent()) {
        collectButtons(*scene, *this, buttons);
        collectCardsAbove(*scene, *this, buttons);
        // Only on the screen of the spot: what lies under it in other layers is out of sight.
        if (const Node* screen = widget_ && *widget_ ? layerOf(**widget_, *scene) : nullptr) {
            collectTouchAreas(*screen, *this, areas);
            collectTexts(*screen, *this, texts);
        }
    }
    if (widget_ && *widget_) {
        if (const auto card = cardAround(**widget_)) buttons.push_back(*card);
    }
    // Near an edge the box gives way, so that its text is never cut off; and it slides along, or to the other side of
    // the spot's height, rather than hide the spot, the buttons around it or the card that it points into.
    // Buttons come first; the other places that take taps, and then the texts of the screen, only break a tie.
    const auto hides = [&](Vec2 corner) {
        const Rect board{corner, {size.width, kBoardHeight}};
        const auto hidden =
            std::ranges::count_if(buttons, [&](const Rect& button) { return board.intersects(button); });
        return static_cast<size_t>(hidden) + (board.contains(spot()) ? buttons.size() + 1 : 0);
    };
    const auto hidesAreas = [&](Vec2 corner) {
        const Rect board{corner, {size.width, kBoardHeight}};
        const auto covers = [&](const Rect& area) { return board.intersects(area); };
        return std::pair{std::ranges::count_if(areas, covers), std::ranges::count_if(texts, covers)};
    };
    const Vec2 told = insideWindow(spot() + boxOffset_, size);
    std::tuple best{hides(told), hidesAreas(told), 0, 0.0, 0.0};
    Vec2 chosen = told;
    for (const int side : {0, 1}) {
        const double y = side == 0 ? boxOffset_.y : boxAbove_ ? -size.height : 80;
        // Nearer to the spot or further away, on its side, when the usual place hides something.
        for (double shift = -kDesignSize.height; shift <= kDesignSize.height; shift += kBoxSlide) {
            const double wanted = spot().y + y + shift;
            const Vec2 corner = insideWindow({0, wanted}, size);
            if (corner.y != wanted && shift != 0) continue;
            for (double x = 0; x <= kDesignSize.width - size.width; x += kBoxSlide) {
                const std::tuple score{hides({x, corner.y}), hidesAreas({x, corner.y}), side, std::abs(shift),
                                       std::abs(x - told.x)};
                if (score < best) best = score, chosen = {x, corner.y};
            }
        }
    }
    box_->setPosition(chosen - spot());
}

bool UserGuideLayer::isCovered() const {
    const std::vector<Node*> layers = parent()->children();
    for (const Node* layer : std::views::reverse(layers)) {
        if (widget_ ? (*widget_)->isInside(*layer) : !screen_.empty() && layer->name() == screen_) break;
        if (layer->zOrder() >= zOrder() || !layer->isVisible()) continue;
        if (widget_ ? layer->isClosable() : dynamic_cast<const Dialog*>(layer) != nullptr) return true;
    }
    return false;
}

}  // namespace morvex
