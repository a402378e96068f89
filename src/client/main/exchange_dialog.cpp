/*
 * Builds one dialog for either trade and sends the purchase request. On construction `offerOf`
 * reads the lord, his VIP row and the rate tables, `drawOffer` writes the result into the layout,
 * and the tap handler keeps whether the limit was reached. None of this is updated later:
 * `Exchanges` takes the reply, frees the button and builds a new dialog from the changed lord.
 */
#include "client/main/exchange_dialog.h"

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "proto/exchange.pb.h"
#include "tables/exchange_rates.h"

namespace morvex {

using namespace engine;

struct ExchangeDialog::Offer {
    const char* icon;
    // Ends in an opening bracket that `drawOffer` closes after the numbers: a limit of 5 with a
    // count of 2 shows 3/5.
    const char* title;
    const char* caption;
    std::int64_t count;
    int limit;
    int price;
    long long gain;
};

ExchangeDialog::Offer ExchangeDialog::offerOf(ExchangeKind kind) {
    const Role& lord = *game().role;
    const tables::VipRow& vip = cfg().vip.at(lord.vip);
    if (kind == ExchangeKind::Silver) {
        return {.icon = "UI/icon_copper1.png",
                .title = "购买银两（",
                .caption = "用少量元宝换取大量银两",
                .count = lord.buySilverCount,
                .limit = vip.buyMoney,
                .price = tables::silverPrice(lord.buySilverCount),
                .gain = tables::silverGain(lord.level)};
    }
    return {.icon = "UI/icon_physical1.png",
            .title = "购买体力（",
            .caption = "用少量元宝换取大量体力",
            .count = lord.buyPhyCount,
            .limit = vip.buyPhysical,
            .price = tables::staminaPrice(lord.buyPhyCount),
            .gain = tables::kStaminaGain};
}

ExchangeDialog::ExchangeDialog(ExchangeKind kind)
    : Dialog(loadLayout("GUI/exchange.ExportJson"), {}), kind_(kind), btn(root.find<Widget>("Button_exchange")) {
    const Offer offer = offerOf(kind);
    drawOffer(offer);
    utils::onClick(btn, [this, limitReached = offer.count >= offer.limit] { exchange(limitReached); });
    utils::onClick(root.find<Widget>("Button_close"), [this] {
        close();
        screens::reloadTaskPanel();
    });
}

void ExchangeDialog::drawOffer(const Offer& offer) {
    root.find<ImageView>("Image_currency").setImage(offer.icon);
    root.find<Label>("Label_count")
        .setText(fmt::format("{}今日可用：{}/{}）", offer.title, offer.limit - offer.count, offer.limit));
    root.find<Label>("Label_caption").setText(offer.caption);
    root.find<Label>("Label_price").setText(std::to_string(offer.price));
    root.find<ImageView>("Image_gain").setImage(offer.icon);
    root.find<Label>("Label_gain").setText(std::to_string(offer.gain));
}

void ExchangeDialog::exchange(bool limitReached) {
    if (limitReached) return tips("次数已达上限");
    // Blocks a second request while the first is unanswered. The limit check has to come first,
    // because without a request no reply would arrive to enable the button again.
    btn.setEnabled(false);
    if (kind_ == ExchangeKind::Silver) {
        game().send(protocol::BuySilverRequest());
    } else {
        game().send(protocol::BuyPhysicalRequest());
    }
}

}  // namespace morvex
