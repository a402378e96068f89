/*
 * Turns raw touches into taps, holds, double taps, drags and tab choices by installing callbacks
 * on widgets and nodes. The widget bindings set the widget's touch callback: `onClick` is
 * `onLongClick` with a tap handler alone, and `onChange` binds its tabs through `onClick`. The
 * node bindings add listeners instead, and those for taps and drags do their own hit test. What a
 * binding must remember between phases sits behind a shared pointer that its callbacks capture.
 */
#include "client/widgets/touch.h"

#include <utility>

#include "client/widgets/host.h"
#include "engine/director.h"
#include "engine/scene/action.h"

namespace morvex::utils {

using namespace engine;

namespace {

constexpr double kTapSlop = 60;
constexpr double kHoldSeconds = 0.5;
constexpr double kDoubleTapSeconds = 0.2;
constexpr double kGlideBackSeconds = 0.2;

// Each axis is judged alone, so a travel of (50, 50) still counts as a tap, while (61, 0) does
// not.
bool hasStrayed(const Touch& touch) {
    return std::abs(touch.travel().x) > kTapSlop || std::abs(touch.travel().y) > kTapSlop;
}

void call(const Handler& handler) {
    if (handler) handler();
}

// Without a handler the host is not told of a tap either, so an unbound tap makes no click.
void click(const Handler& handler) {
    if (!handler) return;
    handler();
    toolkitHost().tapped();
}

/// Whether the node's centre would still lie in the container if it moved by that much.
bool staysInside(const Node& node, Vec2 offset, const Node* container) {
    return container && container->worldBounds().contains(node.worldBounds().center() + offset);
}

}  // namespace

void onClick(Widget& widget, Handler handler) {
    onLongClick(widget, {.onTap = std::move(handler)});
}

void onLongClick(Widget& widget, HoldHandlers handlers) {
    struct State {
        bool counts = false;
        bool held = false;
        Timer timer;
    };
    widget.setTouchEnabled(true);
    widget.setTouchCallback(
        [&widget, handlers, state = std::make_shared<State>()](TouchPhase phase, const Touch& touch) {
            if (phase == TouchPhase::Began) {
                *state = {.counts = true};
                // No timer runs without a hold handler, so a touch of any length that has not
                // strayed ends as a tap.
                if (!handlers.onHold) return;
                state->timer = widget.scheduleOnce(kHoldSeconds, [state, onHold = handlers.onHold] {
                    state->held = true;
                    onHold();
                });
            } else if (phase == TouchPhase::Moved) {
                if (!hasStrayed(touch)) return;
                // Straying before the half second rules out the tap and the hold alike. After it,
                // `held` stays set, so the release is still reported.
                state->counts = false;
                state->timer.cancel();
            } else {
                state->timer.cancel();
                if (state->held) return call(handlers.onRelease);
                if (state->counts) click(handlers.onTap);
            }
        });
}

void onDoubleClick(Widget& widget, Handler onDouble, Handler onSingle) {
    widget.setTouchEnabled(true);
    widget.setTouchCallback([=, last = std::make_shared<std::optional<double>>()](TouchPhase phase, const Touch&) {
        if (phase != TouchPhase::Began) return;
        const double now = director().scheduler().now();
        // The time of every touch is stored, a double's second one too. Touches at 1.00, 1.15 and
        // 1.30 s give single, double, double; the first has already called `onSingle` when the
        // double comes.
        const std::optional<double> previous = std::exchange(*last, now);
        call(previous && toTicks(now - *previous) < toTicks(kDoubleTapSeconds) ? onDouble : onSingle);
    });
}

void onLayerClick(Node& node, Handler handler) {
    const auto counts = std::make_shared<bool>();
    node.addTouchListener(
        {.swallows = false,
         .began = [&node, counts](const Touch& touch) { return *counts = node.hitTest(touch.location); },
         .moved = [counts](const Touch& touch) { *counts = *counts && !hasStrayed(touch); },
         .ended =
             [counts, handler](const Touch&) {
                 if (*counts) handler();
             }});
}

void onKeyBack(Node& node, Handler handler) {
    node.addBackKeyListener(std::move(handler));
}

void swallowTouches(Node& node) {
    node.addTouchListener({.began = [&node](const Touch& touch) { return node.hitTest(touch.location); }});
}

void dragable(Node& node, DragOptions options) {
    const auto follow = [&node, options](const Touch& touch) {
        // The parent is looked up at each move, so it also stands in for a container that has
        // gone.
        const Node* container = options.container ? options.container.get() : node.parent();
        // A move that would take the centre out is dropped whole, on both axes, rather than cut
        // short at the edge.
        if (options.out || staysInside(node, touch.delta(), container))
            node.setPosition(node.position() + touch.delta());
    };
    // `home` is the position at the time of binding, not at the start of a drag, so a node must be
    // placed before it is made dragable.
    const auto release = [&node, options, home = node.position()](const Touch&) {
        if (options.back) node.runAction(act::moveTo(kGlideBackSeconds, home));
    };
    node.addTouchListener({.began = [&node](const Touch& touch) { return node.hitTest(touch.location); },
                           .moved = follow,
                           .ended = release,
                           .cancelled = release});
}

void onChange(Node& container, std::function<void(Widget&)> handler, size_t defaultIndex) {
    // The group is fixed here: children added later do not join it. The references are weak
    // because a tab may be gone when another is tapped.
    std::vector<Weak<Widget>> tabs;
    for (Node* child : container.children()) {
        if (auto* tab = dynamic_cast<Widget*>(child)) tabs.emplace_back(tab);
    }
    for (const Weak<Widget>& tab : tabs) {
        onClick(*tab, [tabs, tab, handler] {
            for (const Weak<Widget>& other : tabs) {
                if (other) other->setHighlighted(false);
            }
            handler(*tab);
        });
    }
    // An index past the end falls back to the first tab: 5 among three tabs highlights tab 0. The
    // handler is not called for this first choice.
    if (!tabs.empty()) tabs[defaultIndex < tabs.size() ? defaultIndex : 0]->setHighlighted(true);
}

}  // namespace morvex::utils
