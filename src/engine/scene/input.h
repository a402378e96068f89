// Where touches, the Back key and typing enter the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/scene/touch.h"

namespace engine {

class Node;
class TextField;

/// There is one finger. Points are in design pixels.
class Input {
public:
    void touchBegan(Vec2 point);
    void touchMoved(Vec2 point);
    void touchEnded(Vec2 point);
    void touchCancelled();
    /// The nodes that claimed the current touch, topmost first.
    std::vector<Node*> claimants() const;

    /// Tells every node of the running scene that listens.
    void backKeyReleased();

    /// The field that the keyboard and the input method write to, if any.
    TextField* focus() const;
    void setFocus(TextField* field);
    void insertText(const std::string& text);
    /// What the input method shows before the player has chosen.
    void setComposition(const std::string& text);
    void deleteBackward();

private:
    struct Claim {
        Weak<Node> node;
        std::shared_ptr<const TouchListener> listener;
    };
    using Callback = std::function<void(const Touch&)>;

    static void collectTouchable(Node& node, Vec2 point, int globalZ, std::vector<std::pair<int, Node*>>& nodes);
    static void collectBackKeyListeners(Node& node, std::vector<std::pair<Owner, std::function<void()>>>& listeners);
    bool offerTouch(Node& node);
    void tell(std::vector<Claim> claims, Callback TouchListener::*callback) const;

    Touch touch_;
    std::vector<Claim> claims_;
    Weak<TextField> focus_;
};

}  // namespace engine
