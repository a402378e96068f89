// The compound tab of the guild window: six buildings that open the guild's screens, and the guard event's bandits.
#pragma once

#include <vector>

#include "client/net/reply.h"
#include "engine/ui/widget.h"
#include "proto/gang.pb.h"

namespace morvex {

class GangBuildingPanel : public engine::Widget {
public:
    GangBuildingPanel();

    /// Asks for the guard event's bandits while a guard event runs; nothing otherwise.
    void refresh();

    /// The shrine's red dot while the lord has not prayed today.
    engine::Weak<engine::Node> mark;

private:
    void onGuardEventCall(const Reply<protocol::GuardInitResponse>& reply);
    void clearFigures();

    engine::Widget& root_;
    std::vector<engine::Weak<engine::Node>> eventNpcList;
};

}  // namespace morvex
