/*
 * Moves a dialog and its side panel apart or together with relative moves. Opening and closing
 * must therefore alternate, with the same `shift`, or the two drift from their places.
 */
#include "client/logic/atlas/side_panel.h"

#include "engine/scene/action.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kSlide = 0.2;
constexpr double kHideAfter = 0.1;

}  // namespace

void slideSidePanel(Node& dialogRoot, Widget& panel, SideShift shift, bool out, std::function<void()> onHidden) {
    const double sign = out ? 1 : -1;
    dialogRoot.runAction(act::moveBy(kSlide, {-sign * shift.dialog, 0}));
    panel.runAction(act::moveBy(kSlide, {sign * shift.panel, 0}));
    if (out) return panel.setVisible(true);
    // The hide comes at 0.1 s, halfway through the slide of 0.2 s. `onHidden` runs only on the way
    // back, after the panel is hidden, and may be empty.
    panel.runAction(act::sequence({act::delay(kHideAfter), act::call([&panel, onHidden = std::move(onHidden)] {
                                       panel.setVisible(false);
                                       if (onHidden) onHidden();
                                   })}));
}

}  // namespace morvex
