// How the book's dialogs draw a side panel out from behind them and back: the dialog and the panel, its child beneath
// it, part in 0.2 s, and the panel hides a moment after it starts back.
#pragma once

#include <functional>

#include "engine/ui/widget.h"

namespace morvex {

struct SideShift {
    /// How far the dialog goes left, and the panel right of it, when the panel comes out.
    double dialog;
    double panel;
};

void slideSidePanel(engine::Node& dialogRoot, engine::Widget& panel, SideShift shift, bool out,
                    std::function<void()> onHidden = {});

}  // namespace morvex
