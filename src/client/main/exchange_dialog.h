// Offers the next trade of ingots for silver or for stamina.
#pragma once

#include "client/views.h"
#include "client/widgets/dialog.h"

namespace morvex {

/// Shows the lord as he was when it opened; `Exchanges` builds a new one when he changes.
class ExchangeDialog : public Dialog {
public:
    explicit ExchangeDialog(ExchangeKind kind);

    /// The button is out of use from a request until this is called.
    void allowNextExchange() { btn.setEnabled(true); }

private:
    struct Offer;
    static Offer offerOf(ExchangeKind kind);
    void drawOffer(const Offer& offer);
    void exchange(bool limitReached);

    ExchangeKind kind_;
    engine::Widget& btn;
};

}  // namespace morvex
