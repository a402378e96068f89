// The six shops: what each offers, at what price, when it refreshes and which of its slots are still locked.
#pragma once

#include "proto/shop.pb.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

class Dice;

enum ShopType { kMainShop = 1, kTravellingShop, kMysteryShop, kWarMeritShop, kGuildShop, kPointsShop };

/// Refuses with SHOP_NOT_OPEN a type that is not a shop, or a shop that is closed to him.
void requireShopOpen(const Lord& lord, int shopType, std::int64_t now);

/// His stock of the shop, drawn afresh when it has none or its time is up.
Stock& stockOf(const tables::Config& cfg, Lord& lord, int shopType, std::int64_t now, std::int64_t utcOffset,
               Dice& dice);
/// The stock that he was last shown, which stays his past its refresh time until he opens the shop again; drawn
/// afresh only when he has none.
Stock& shownStockOf(const tables::Config& cfg, Lord& lord, int shopType, std::int64_t now, std::int64_t utcOffset,
                    Dice& dice);
/// Draws new goods, and leaves the time of the next automatic refresh as it was.
void restock(const tables::Config& cfg, Stock& stock, Dice& dice);
/// The goods as he sees them: sold, locked to him (by his post, or by his guild's treasure pavilion), or on sale.
void showGoods(const tables::Config& cfg, const World& world, const Lord& lord, const Stock& stock,
               google::protobuf::RepeatedPtrField<protocol::GoodsData>& shown);
/// The hour of the stock's next refresh by the local clock; tomorrow's count from 24.
int refreshHourOf(const Stock& stock, std::int64_t now, std::int64_t utcOffset);

/// Pays the price of the slot, gives its goods and marks it sold; refuses a sold or locked slot.
void buyGoods(const tables::Config& cfg, const World& world, Lord& lord, Stock& stock, int position);
/// What a refresh by hand costs in each shop.
tables::Award refreshFeeOf(int shopType);

/// The post that his tokens have earned, 0 to 26.
int postOf(const tables::Config& cfg, const Lord& lord);

}  // namespace localserver
