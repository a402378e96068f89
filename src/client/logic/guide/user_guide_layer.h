// Points at the spot that the player should touch.
#pragma once

#include <optional>
#include <string>

#include "client/logic/guide/guide_overlay.h"

namespace morvex {

struct GuidePointer {
    /// Without one, the overlay points at `point`.
    engine::Node* widget = nullptr;
    engine::Vec2 point;
    std::optional<std::string> text;
    /// A `GuideDirection`; any other number shows no finger.
    int arrow = 0;
    /// Only touches inside the circle get through.
    bool masking = false;
    /// Without a widget, the name of the layer of the screen that the spot lies on, if it has one: what stands in front
    /// of that covers the spot.
    std::string screen;
};

/// It keeps to its widget, and never leaves the player without a way on: while the widget is gone, out of view or under
/// another screen or dialog it steps aside altogether, and its mask gives way once the spot has been tried in vain.
class UserGuideLayer : public GuideOverlay {
public:
    static UserGuideLayer& showGuide(const GuidePointer& pointer);

    explicit UserGuideLayer(const GuidePointer& pointer);

    /// The middle of the circle.
    engine::Vec2 spot() const { return marks_.position(); }

protected:
    void onEnter() override { follow(); }

private:
    void addFinger(int arrow);
    void addPromptBox(const std::string& text, int arrow);
    bool masks(engine::Vec2 point);
    void follow();
    /// Where the box stands about the spot: where it is told to unless that would hide other buttons of the screen.
    void placeBox();
    bool isCovered() const;
    /// How many nodes the screen of the spot draws.
    int shownOnScreen() const;

    std::optional<engine::Weak<engine::Node>> widget_;
    std::string screen_;
    /// Stands on the spot and holds circle, finger and box.
    engine::Node& marks_;
    engine::Node& circle_;
    engine::Node* box_ = nullptr;
    engine::Vec2 boxOffset_;
    bool boxAbove_ = false;
    /// The spot for which the box was placed last.
    std::optional<engine::Vec2> boxSpot_;
    int shownWhenPlaced_ = 0;
    int framesSincePlaced_ = 0;
    /// Touches inside the circle that have not ended the step.
    int tries_ = 0;
};

}  // namespace morvex
