// Binding taps, holds, drags and the Back key. A handler lives as long as its node.
#pragma once

#include <functional>
#include <optional>

#include "engine/ui/widget.h"

namespace morvex::utils {

using Handler = std::function<void()>;

/// Makes the widget touchable. A tap is a touch that stays within 60 px of its start each way, wherever it ends.
/// The click sound follows the handler. A widget has one binding of this and the next two kinds.
void onClick(engine::Widget& widget, Handler handler);

struct HoldHandlers {
    /// After half a second.
    Handler onHold;
    Handler onRelease;
    /// Instead of both, for a shorter touch.
    Handler onTap;
};
void onLongClick(engine::Widget& widget, HoldHandlers handlers);

/// Decided as the finger comes down, by the time since it last did.
void onDoubleClick(engine::Widget& widget, Handler onDouble, Handler onSingle = {});

/// A tap on any node: silent, and seen by what lies beneath too.
void onLayerClick(engine::Node& node, Handler handler);

void onKeyBack(engine::Node& node, Handler handler);

/// Keeps the touches that begin on the node from everything beneath it.
void swallowTouches(engine::Node& node);

struct DragOptions {
    /// Moves freely; otherwise its centre stays inside the container.
    bool out = false;
    /// The node's parent when empty.
    engine::Weak<engine::Node> container;
    /// Glides back on release.
    bool back = false;
};
void dragable(engine::Node& node, DragOptions options = {});

/// Makes the container's widgets a group of tabs. A tap clears the highlight of all, then calls the handler.
void onChange(engine::Node& container, std::function<void(engine::Widget& tab)> handler, size_t defaultIndex = 0);

}  // namespace morvex::utils
