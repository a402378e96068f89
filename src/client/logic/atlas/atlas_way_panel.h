// Where an item can be had, with a way to each place: the recruit platform, the arena, the shops or the stages.
#pragma once

#include <functional>

#include "client/net/reply.h"
#include "engine/ui/list_view.h"

namespace protocol {
class SaoDangResponse;
}

namespace morvex {

/// A widget that its host places. It is drawn once, from the lord of the moment it is built.
class AtlasWayPanel : public engine::Widget {
public:
    /// `leave` closes the screens that the panel sits in, before a way's screen opens.
    AtlasWayPanel(int itemCfgId, std::function<void()> leave);

    /// What a recipe asks of the item: the first use of it in the recipes' order; 0 for none.
    static int neededByRecipes(int itemId);

private:
    void bind(int itemId);
    void createList(int itemId);
    std::unique_ptr<engine::Widget> createRow(int way);
    std::unique_ptr<engine::Widget> createStageRow(int campId);
    void takeWay(const std::function<void()>& open);
    void sweep(int campId, engine::Widget& button);
    void onSaoDangCallback(const Reply<protocol::SaoDangResponse>& reply);

    std::function<void()> func;
    engine::ListView& list_;
    /// The stage of the last sweep, and its button, which stays out of use until the reply.
    int campId = 0;
    engine::Weak<engine::Widget> sweepButton_;
};

}  // namespace morvex
