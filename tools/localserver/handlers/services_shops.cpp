// The shops' requests.
#include "localserver/handlers/services.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/shops.h"

namespace localserver {
namespace {

using namespace protocol;

// Answers the looks, purchases and paid refreshes in the shops. Each handler first gets the lord's
// stock through openStock or shownStock, both of which refuse a shop that is not open to him, then
// acts on it and sends the goods as they stand afterwards. The stock is a reference, so what
// buyGoods and restock change is what showGoods then reads.
Stock& openStock(Context& context, int shopType) {
    Lord& lord = context.lord();
    requireShopOpen(lord, shopType, context.now);
    return stockOf(context.cfg, lord, shopType, context.now, context.realm.options.utcOffset, context.dice);
}

/// A purchase names a slot of the goods that he was shown, so the stock is not drawn again under his finger: the
/// refresh hour counts from his next look.
Stock& shownStock(Context& context, int shopType) {
    Lord& lord = context.lord();
    requireShopOpen(lord, shopType, context.now);
    return shownStockOf(context.cfg, lord, shopType, context.now, context.realm.options.utcOffset, context.dice);
}

void openShop(Context& context, const OpenShopRequest& request, OpenShopResponse& response) {
    const Stock& stock = openStock(context, request.shoptype());
    showGoods(context.cfg, context.world(), context.lord(), stock, *response.mutable_goodslist());
    // The hour is worked out from the stock just fetched, with the server's UTC offset.
    response.set_time(refreshHourOf(stock, context.now, context.realm.options.utcOffset));
}

void buy(Context& context, const BuyGoodsRequest& request, BuyGoodsResponse& response) {
    Stock& stock = shownStock(context, request.shoptype());
    // The position counts within the stock that he was last shown, which is why shownStock and not
    // openStock supplies it.
    buyGoods(context.cfg, context.world(), context.lord(), stock, request.position());
    showGoods(context.cfg, context.world(), context.lord(), stock, *response.mutable_goodslist());
}

void refreshGoods(Context& context, const RefreshGoodsRequest& request, RefreshGoodsResponse& response) {
    Stock& stock = openStock(context, request.shoptype());
    // The fee is taken before the new draw, so a lord who cannot pay keeps the goods he has.
    spend(context.lord(), refreshFeeOf(request.shoptype()));
    restock(context.cfg, stock, context.dice);
    showGoods(context.cfg, context.world(), context.lord(), stock, *response.mutable_goodslist());
}

}  // namespace

void addShopHandlers(Router& router) {
    router.on<OpenShopRequest>(openShop);
    router.on<BuyGoodsRequest>(buy);
    router.on<RefreshGoodsRequest>(refreshGoods);
}

}  // namespace localserver
