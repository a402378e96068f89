// The general for sale: a wandering general's card and his price in ingots, bought with one tap.
#pragma once

#include <optional>

#include "client/logic/adEvent/event_panel.h"
#include "client/model/general.h"
#include "client/net/reply.h"
#include "proto/ad_event.pb.h"

namespace tables {
struct GeneralRow;
}

namespace morvex {

class MakeGeneralPanel : public EventPanel {
public:
    explicit MakeGeneralPanel(std::int64_t eventId);

private:
    void lookAgain() override;
    void onInit(const Reply<protocol::MakeGeneralUIResponse>& reply);
    void onMake(const Reply<protocol::MakeGeneralResponse>& reply);
    void drawCard(const tables::GeneralRow& general, int star);

    engine::Widget& makeButton;
    protocol::MakeGeneralOffer generalData;
    /// His own general of that row when the offer came, before any purchase.
    std::optional<General> oldGeneral;
};

/// Ingots for a general offered at that star.
int makeGeneralPrice(int star);
/// The souls given for an offer at that star when the lord's own general stands as high; four stars and more give
/// the most.
int makeGeneralSouls(int star);

}  // namespace morvex
