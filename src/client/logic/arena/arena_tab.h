// What the arena's three tabs share: a layout of their own inside the hub, and the fights that they start.
#pragma once

#include "client/battle/battle_config.h"
#include "client/battle/battle_module.h"
#include "engine/scene/action.h"
#include "engine/ui/widget.h"
#include "tables/lists.h"

namespace protocol {
class BattleData;
}

namespace morvex {

class Battle;

/// A tab's reply handlers live as long as the tab; the hub drops it when another tab is selected or the hub closes.
class ArenaTabPanel : public engine::Widget, public BattleModule {
protected:
    explicit ArenaTabPanel(const std::string& layoutFile);

    /// The fight of a start reply takes the place of the one on screen, and of the picker.
    void showFight(const protocol::BattleData& data, BattleConfig::Kind kind, BattleOptions options,
                   engine::Node* picker);
    /// After a refused start of a later round: the finished fight closes, and the next run starts afresh.
    void abandonFight();

    engine::Widget& root_;
    engine::Weak<Battle> battlePanel;
};

/// "银两*2000 三品经验丹*3": names and counts, joined by blanks.
std::string awardsText(const std::vector<tables::Award>& awards);

}  // namespace morvex
