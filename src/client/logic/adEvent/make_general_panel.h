// The general for sale: a wandering general's card and his price in ingots, bought with one tap.
#pragma once

#include <optional>

#include "client/logic/adEvent/event_panel.h"
#include "client/model/general.h"
#include "client/net/reply.h"
#include "proto/ad_event.pb.h"
#include "rules/general_sale.h"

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

inline int makeGeneralPrice(int star) {
    return rules::salePrice(star);
}
inline int makeGeneralSouls(int star) {
    return rules::saleSouls(star);
}

}  // namespace morvex
