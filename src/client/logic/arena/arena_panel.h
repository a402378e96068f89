// The arena's frame: the ranking, the ten-kill gauntlet and the challenge ring, one tab at a time.
#pragma once

#include "client/screens.h"
#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"

namespace morvex {

class ArenaPanel : public Screen {
public:
    using ArenaTab = screens::ArenaTab;

    /// Opens on that tab, as a tap on it would, so that its level gate applies.
    explicit ArenaPanel(ArenaTab tab = ArenaTab::Rank);

    /// The tab that the last selection of any hub made, while it lives.
    static engine::Weak<engine::Node> childPanel;

    /// The level from which a tab opens.
    static int levelOf(ArenaTab tab);

private:
    void selectTab(ArenaTab tab);

    engine::Widget& root_;
    engine::Node& content_;
    TabPairs<ArenaTab> tabs_;
};

}  // namespace morvex
