// The treasure cave: three closed chests, opened one by one, the later ones for ingots, each prize told once.
#pragma once

#include <set>

#include "client/logic/adEvent/event_panel.h"
#include "client/net/reply.h"
#include "proto/ad_event.pb.h"

namespace morvex {

class TreasureCavePanel : public EventPanel {
public:
    explicit TreasureCavePanel(std::int64_t eventId);

    static constexpr int kChests = 3;

private:
    void lookAgain() override;
    void onInit(const Reply<protocol::TreasureCaveUIResponse>& reply);
    void onOpen(const Reply<protocol::TreasureCaveOpenResponse>& reply);
    void drawChests(const google::protobuf::RepeatedPtrField<protocol::CaveChest>& chests);
    void drawChest(int slot, const protocol::CaveChest& chest);

    /// The places of the chests known to be open, so that each newly opened one is told once.
    std::set<int> hasAcquireItem;
};

/// Ingots for a closed chest by the event's `status`.
int chestPrice(int eventStatus);

}  // namespace morvex
