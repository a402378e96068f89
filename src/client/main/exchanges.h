// The HUD's two exchanges: their dialogs and their replies.
#pragma once

#include "client/main/exchange_dialog.h"
#include "client/net/reply.h"

namespace protocol {
class BuyPhysicalResponse;
class BuySilverResponse;
}  // namespace protocol

namespace morvex {

/// A child of the HUD, so that a reply still counts when its dialog has been closed.
class Exchanges : public engine::Node {
public:
    Exchanges();

    void createExchangeDialog(ExchangeKind kind);
    /// Builds the open dialogs again from the current lord.
    void refresh();

private:
    void buySilverCallback(const Reply<protocol::BuySilverResponse>& reply);
    void buyPhysicalCallback(const Reply<protocol::BuyPhysicalResponse>& reply);
    template <class Body>
    bool accept(const Reply<Body>& reply, const engine::Weak<ExchangeDialog>& dialog);

    engine::Weak<ExchangeDialog> silverDialog;
    engine::Weak<ExchangeDialog> physicalDialog;
};

}  // namespace morvex
