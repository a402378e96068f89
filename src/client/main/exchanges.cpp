/*
 * Opens the exchange dialogs and turns each reply into a rebuilt role, a refreshed HUD and a tip.
 * Both replies pass through `accept`, and the tip follows only if it succeeds. The HUD's refresh
 * calls back into `refresh` here, which replaces the open dialogs.
 */
#include "client/main/exchanges.h"

#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/messages.h"
#include "proto/exchange.pb.h"

namespace morvex {

Exchanges::Exchanges() {
    dispatcher().on(this, &Exchanges::buyPhysicalCallback);
    dispatcher().on(this, &Exchanges::buySilverCallback);
}

void Exchanges::createExchangeDialog(ExchangeKind kind) {
    auto& dialog = kind == ExchangeKind::Silver ? silverDialog : physicalDialog;
    if (dialog) dialog->close();
    dialog = show<ExchangeDialog>(kind);
}

void Exchanges::refresh() {
    if (physicalDialog) createExchangeDialog(ExchangeKind::Stamina);
    if (silverDialog) createExchangeDialog(ExchangeKind::Silver);
}

template <class Body>
bool Exchanges::accept(const Reply<Body>& reply, const engine::Weak<ExchangeDialog>& dialog) {
    // Done before the error check, so that a refused purchase can be tried again.
    if (dialog) dialog->allowNextExchange();
    cclog("error_code %s", reply.errorCode());
    if (!reply) {
        ShowError(reply.errorCode());
        return false;
    }
    // The role must be rebuilt before the HUD refreshes, since the new dialogs read their price
    // and count from it.
    game().buildRole(reply->roledata());
    if (screens::shown().hud) screens::shown().hud->refresh();
    return true;
}

void Exchanges::buySilverCallback(const Reply<protocol::BuySilverResponse>& reply) {
    if (!accept(reply, silverDialog)) return;
    const std::string gain = fmt::format("获得{}银两", reply->silver());
    tips(reply->multiple() == 1 ? gain : fmt::format("暴击×{},{}", reply->multiple(), gain));
}

void Exchanges::buyPhysicalCallback(const Reply<protocol::BuyPhysicalResponse>& reply) {
    if (accept(reply, physicalDialog)) tips("获得120体力");
}

}  // namespace morvex
