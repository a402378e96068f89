// The one base of the screens and dialogs that open over a scene, and how they are shown.
#pragma once

#include <functional>

#include "client/base/globals.h"
#include "engine/scene/layer.h"
#include "engine/ui/widget.h"

namespace morvex {

/// Whether a screen takes part in the stack of windows (`widgets/window_stack.h`), from the moment it enters the
/// running scene. What stands over the windows for a while without being one of them (a fight, its result card, a
/// celebration, the ring's team picker) stands apart, and hides no close button.
enum class WindowStack { Joins, StandsApart };

/// Its reply handlers, timers and taps end with it, so `close` has nothing to unregister.
class Screen : public engine::Layer {
public:
    /// The z-order at which it is shown.
    int order() const { return order_; }

    bool isClosable() const override { return true; }
    /// Takes it out of the running scene; a second call does nothing, and it may be called from its own handlers.
    /// The pictures that only it showed stay within the texture cache's budget, like those of anything that leaves;
    /// a screen that hosts fights drops their art at once, and after a fight whatever nothing shows.
    void close() override;
    /// From the moment of `close` on. A dialog that fades out still stands in the scene then.
    bool isClosing() const { return closing_; }
    bool joinsWindowStack() const { return stack_ == WindowStack::Joins; }
    /// Called once, at the moment of `close`, whoever calls it.
    void setCloseListener(std::function<void()> listener) { closeListener_ = std::move(listener); }

protected:
    /// Makes `viewName` the session's name for the screen in front.
    explicit Screen(std::string viewName, int order = ORDER_LOGIC_LAYER);
    /// Leaves the session's name as it is, as a dialog does.
    explicit Screen(int order, WindowStack stack = WindowStack::Joins);

    /// Adds the layout in a `Panel`, centred on the window, and returns its root.
    engine::Widget& addPanel(const std::string& layoutFile);
    /// For a screen in which fights are played: its closing drops the fights' sprite sheets, and whatever nothing shows
    /// if a fight brought those sheets back.
    void hostFights() { hostsFights_ = true; }
    /// How `close` takes it out of the scene: at once, unless it plays a way out first.
    virtual void leave() { removeFromParent(); }
    /// What it does once it has left, before the close listener.
    virtual void onClosed() {}

private:
    int order_;
    WindowStack stack_;
    bool hostsFights_ = false;
    bool closing_ = false;
    std::function<void()> closeListener_;
};

/// Throws when there is none.
engine::Scene& runningScene();

/// The front one of the layers of the running scene that `matches` takes, or null; so too without a running scene.
engine::Node* findLayer(bool (*matches)(const engine::Node& layer));

/// The front screen of its class in the running scene, or null. A feature finds its own screens so; another feature's
/// it reaches through "client/screens.h".
template <class T>
T* findScreen() {
    return static_cast<T*>(
        findLayer([](const engine::Node& layer) { return dynamic_cast<const T*>(&layer) != nullptr; }));
}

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
