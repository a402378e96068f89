// The base of the screens that open over a scene, and how screens and dialogs are shown.
#pragma once

#include "client/globals.h"
#include "engine/scene/layer.h"
#include "engine/ui/widget.h"

namespace morvex {

/// Its reply handlers, timers and taps end with it, so `close` has nothing to unregister.
class Screen : public engine::Layer {
public:
    /// The z-order at which it is shown.
    int order() const { return order_; }

    bool isClosable() const override { return true; }
    /// Removes the screen and drops the pictures that only it showed. May be called from its own handlers, and twice.
    void close() override;

protected:
    /// Makes `viewName` the session's name for the screen in front.
    explicit Screen(std::string viewName, int order = ORDER_LOGIC_LAYER);

    /// Adds the layout in a `Panel`, centred on the window, and returns its root.
    engine::Widget& addPanel(const std::string& layoutFile);

private:
    int order_;
};

/// Throws when there is none.
engine::Scene& runningScene();

/// Puts a screen or a dialog into the running scene, which owns it from then on.
template <class T>
T& show(std::unique_ptr<T> layer) {
    const int order = layer->order();
    return runningScene().addChild(std::move(layer), order);
}

/// Whether something stands at the celebrations' depth of the running scene: a new general's reveal, a level-up,
/// post-up or star-up card, or a text panel.
bool celebrationShown();
/// Whether a notice on the running scene waits for the lord's tap to go on: a celebration or the guide's narrator.
/// One asks at a time; the others wait until it has gone.
bool noticeAwaitsTap();

/// `show<CampList>(page)`
template <class T, class... Arguments>
T& show(Arguments&&... arguments) {
    return show(std::make_unique<T>(std::forward<Arguments>(arguments)...));
}

}  // namespace morvex
