// What the arena's three tabs share: a layout of their own inside the hub, and the fights that they start.
#pragma once

#include "client/battle/battle_config.h"
#include "client/battle/battle_module.h"
#include "client/battle/fight_slot.h"
#include "client/net/reply.h"
#include "engine/scene/action.h"
#include "engine/ui/widget.h"
#include "tables/lists.h"

namespace protocol {
class RoleData;
}

namespace morvex {

/// A tab's reply handlers live as long as the tab; the hub drops it when another tab is selected or the hub closes.
class ArenaTabPanel : public engine::Widget, public BattleModule {
protected:
    explicit ArenaTabPanel(const std::string& layoutFile);

    /// Asks for the tab's state, which its info handler draws.
    virtual void requestInfo() const = 0;
    /// How a tab ends a reply that changed the lord: takes the lord, and asks for its state again.
    void retake(const protocol::RoleData& lord) const;

    engine::Widget& root_;
    /// The arena's fights are all between lords, of one round or several.
    RoundFight fight_;
};

/// "银两*2000 三品经验丹*3": names and counts, joined by blanks.
std::string awardsText(const std::vector<tables::Award>& awards);

}  // namespace morvex
