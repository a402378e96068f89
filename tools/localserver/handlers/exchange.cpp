/*
 * Sells silver and stamina for ingots, each with its own purchase count limited by the lord's VIP
 * row. Both handlers check the limit, charge the price for the present count, raise the count and
 * grant the goods. The price has to be read before the count goes up, and the snapshot is taken
 * last so that the reply shows the holdings after the purchase.
 */
#include "proto/exchange.pb.h"

#include "localserver/handlers/handlers.h"
#include "localserver/rules/holdings.h"
#include "tables/exchange_rates.h"

namespace localserver {
namespace {

using namespace protocol;

constexpr double kLuckyChance = 0.15;

void buySilver(Context& context, const BuySilverRequest&, BuySilverResponse& response) {
    RoleData& role = context.role();
    require(role.buysilvercount() < context.cfg.vip.at(role.vip()).buyMoney, "VIP_LEVEL_NOT_EOUNGH");
    spend(context.lord(), {tables::kIngots, tables::silverPrice(role.buysilvercount())});
    role.set_buysilvercount(role.buysilvercount() + 1);

    // The multiple is stored in the reply first and then used for the amount, so the two agree: a
    // gain of 1000 becomes 2000 on a lucky roll.
    response.set_multiple(context.dice.chance(kLuckyChance) ? 2 : 1);
    response.set_silver(tables::silverGain(role.level()) * response.multiple());
    grant(context.cfg, context.lord(), {tables::kSilver, response.silver()});
    *response.mutable_roledata() = context.snapshot();
}

void buyPhysical(Context& context, const BuyPhysicalRequest&, BuyPhysicalResponse& response) {
    RoleData& role = context.role();
    require(role.buyphycount() < context.cfg.vip.at(role.vip()).buyPhysical, "VIP_LEVEL_NOT_EOUNGH");
    spend(context.lord(), {tables::kIngots, tables::staminaPrice(role.buyphycount())});
    role.set_buyphycount(role.buyphycount() + 1);

    grant(context.cfg, context.lord(), {tables::kStamina, tables::kStaminaGain});
    *response.mutable_roledata() = context.snapshot();
}

}  // namespace

void addExchangeHandlers(Router& router) {
    router.on<BuySilverRequest>(buySilver);
    router.on<BuyPhysicalRequest>(buyPhysical);
}

}  // namespace localserver
