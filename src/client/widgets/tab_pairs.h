// A window's tabs drawn as pairs of buttons: the selected look, and the unselected one that takes the tap.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "client/widgets/touch.h"
#include "engine/ui/widget.h"

namespace morvex {

/// The buttons are the window's own descendants, so the pairs live no longer than they do.
template <class Key>
class TabPairs {
public:
    /// Adds a tab shown unselected; a tap on its unselected look calls `onTap`, which usually selects it.
    void add(Key tab, engine::Widget& selected, engine::Widget& unselected, std::function<void()> onTap) {
        selected.setVisible(false);
        utils::onClick(unselected, std::move(onTap));
        pairs_.push_back({tab, &selected, &unselected});
    }

    /// Shows `tab` selected and every other tab unselected.
    void show(Key tab) {
        for (const Pair& pair : pairs_) {
            pair.selected->setVisible(pair.tab == tab);
            pair.unselected->setVisible(pair.tab != tab);
        }
        current_ = tab;
    }

    /// Nothing until a tab has been shown.
    std::optional<Key> current() const { return current_; }

private:
    struct Pair {
        Key tab;
        engine::Widget* selected;
        engine::Widget* unselected;
    };
    std::vector<Pair> pairs_;
    std::optional<Key> current_;
};

}  // namespace morvex
