/*
 * Holds a fixed catalogue of shops and turns it into a stock of goods for each lord. stockOf finds
 * or creates the saved stock and has restock shuffle the catalogue into it when its time is up;
 * showGoods copies that stock for display, and buyGoods takes payment and marks a slot sold in the
 * saved one. Locks are not saved but worked out from the lord's post or guild whenever goods are
 * shown or bought, so a promotion opens slots without a new draw. Opening hours are checked apart,
 * by requireShopOpen, which callers must run themselves.
 */
#include "localserver/rules/shops.h"

#include <algorithm>
#include <array>

#include "localserver/options.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/dice.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"
#include "rules/gates.h"

namespace localserver {
namespace {

using protocol::GoodsData;
using tables::kGuildContribution;
using tables::kIngots;
using tables::kPoints;
using tables::kSilver;
using tables::kWarMerit;

// Any other status means on sale. kSold is written to the saved stock, kLocked only to the copy
// that showGoods fills.
constexpr int kSold = 1;
constexpr int kLocked = 2;
/// The hours of the day at which the lasting shops put out new goods.
constexpr std::array kRefreshHours = {9, 12, 18, 21};
constexpr Millis kHour = 60 * kMinute;

// One line of the catalogue. The price is for the whole amount, not for a piece: {10001, 5,
// kSilver, 5000} sells five for 5000 silver together. The fields are filled by position, so an
// offer ending in "false, true" is time-limited without a discount.
struct Offer {
    int cfgId;
    int amount;
    int moneyType;
    int price;
    bool discount = false;
    bool timeLimit = false;
};

// Each shop lists more offers than it has slots, so a draw leaves some out: the main shop shows 9
// of 15.
struct Shop {
    int type;
    int slots;
    tables::Award refreshFee;
    std::vector<Offer> offers;
};

// Built once, on the first call, and constant after that, so the references that shopOf returns
// stay valid.
const std::vector<Shop>& shops() {
    static const std::vector<Shop> kShops = {
        {kMainShop,
         9,
         {kIngots, 20},
         {{10001, 5, kSilver, 5000},
          {10002, 5, kSilver, 5000},
          {10003, 5, kSilver, 5000},
          {10009, 2, kIngots, 20},
          {10010, 5, kSilver, 3000},
          {10011, 3, kSilver, 9000},
          {10012, 1, kIngots, 30},
          {10021, 1, kSilver, 8000},
          {10022, 1, kIngots, 50},
          {10023, 5, kIngots, 10},
          {10018, 1, kIngots, 40},
          {11001, 5, kIngots, 50},
          {11002, 5, kIngots, 50},
          {20112, 1, kSilver, 20000},
          {tables::kStamina, 60, kIngots, 50}}},
        {kTravellingShop,
         6,
         {kIngots, 50},
         {{10004, 1, kIngots, 100, true},
          {11003, 5, kSilver, 25000},
          {11006, 5, kIngots, 100},
          {10013, 1, kIngots, 80, true},
          {10006, 2, kSilver, 6000},
          {10007, 2, kSilver, 6000},
          {10008, 2, kSilver, 6000},
          {30000, 1, kSilver, 15000}}},
        {kMysteryShop,
         6,
         {kIngots, 100},
         {{13114, 1, kIngots, 300, false, true},
          {13124, 1, kIngots, 300},
          {11010, 5, kIngots, 250, false, true},
          {11021, 5, kIngots, 250},
          {11035, 5, kIngots, 250, true},
          {10016, 1, kIngots, 200},
          {20114, 1, kIngots, 600, false, true},
          {30005, 1, kIngots, 100}}},
        {kWarMeritShop,
         15,
         {kWarMerit, 100},
         {{10004, 1, kWarMerit, 300},
          {10009, 3, kWarMerit, 150},
          {10012, 1, kWarMerit, 200},
          {10013, 1, kWarMerit, 800},
          {10018, 2, kWarMerit, 300},
          {10022, 1, kWarMerit, 250},
          {11016, 5, kWarMerit, 500},
          {11020, 5, kWarMerit, 500},
          {11027, 5, kWarMerit, 500},
          {20113, 1, kWarMerit, 1000},
          {20123, 1, kWarMerit, 1000},
          {13214, 1, kWarMerit, 1200},
          {13314, 1, kWarMerit, 1200},
          {30001, 1, kWarMerit, 600},
          {10023, 10, kWarMerit, 100},
          {tables::kSilver, 50000, kWarMerit, 200}}},
        {kGuildShop,
         15,
         {kGuildContribution, 500},
         {{10004, 1, kGuildContribution, 200},
          {10009, 3, kGuildContribution, 100},
          {10012, 1, kGuildContribution, 150},
          {10013, 1, kGuildContribution, 600},
          {10016, 1, kGuildContribution, 400},
          {10022, 1, kGuildContribution, 200},
          {11013, 5, kGuildContribution, 450},
          {11024, 5, kGuildContribution, 450},
          {11036, 5, kGuildContribution, 450},
          {13224, 1, kGuildContribution, 900},
          {13324, 1, kGuildContribution, 900},
          {13414, 1, kGuildContribution, 900},
          {30006, 1, kGuildContribution, 500},
          {10023, 10, kGuildContribution, 80},
          {10015, 1, kGuildContribution, 300},
          {tables::kIngots, 50, kGuildContribution, 500}}},
        {kPointsShop,
         9,
         {kPoints, 10},
         {{10012, 1, kPoints, 50},
          {10013, 1, kPoints, 200},
          {11029, 5, kPoints, 300},
          {11023, 5, kPoints, 300},
          {10016, 1, kPoints, 150},
          {10023, 10, kPoints, 30},
          {10022, 1, kPoints, 80},
          {20115, 1, kPoints, 1500},
          {tables::kIngots, 100, kPoints, 100},
          {10018, 2, kPoints, 60}}},
    };
    return kShops;
}

const Shop& shopOf(int type) {
    const auto& all = shops();
    const auto found = std::ranges::find(all, type, &Shop::type);
    require(found != all.end(), "SHOP_NOT_OPEN");
    return *found;
}

// Currencies are named by their id's place in the array, so its order must follow the currency
// ids. Other ids are looked up as items, and an unknown one gets an empty name.
std::string nameOf(const tables::Config& cfg, int id) {
    static const std::array<const char*, 8> kCurrencies = {"", "银两", "元宝", "战功", "经验", "体力", "帮贡", "积分"};
    if (id > 0 && id < std::ssize(kCurrencies)) return kCurrencies[id];
    const tables::ItemRow* item = cfg.getItemCfg(id);
    return item ? item->name : "";
}

/// The post, or the treasure pavilion's level, that a locked slot asks for; nothing for a slot that is open to all.
struct Lock {
    int fromSlot;
    int level;
};
// A lock holds from its slot up to the next lock's: slots 1 to 3 are open to all, 4 to 6 ask for
// post 5, 7 to 9 for post 10, and so on.
constexpr Lock kRankLocks[] = {{4, 5}, {7, 10}, {10, 16}, {13, 20}};
constexpr Lock kPavilionLocks[] = {{6, 3}, {9, 6}, {12, 9}, {14, 11}};

// The last lock reached decides, so the locks must be in ascending order of slot. Slot 8 of the
// rank locks passes those of 4 and 7 and needs 10.
int neededLevel(std::span<const Lock> locks, int slot) {
    int level = 0;
    for (const Lock& lock : locks) {
        if (slot >= lock.fromSlot) level = lock.level;
    }
    return level;
}

// Level 0 when his guild is not found, which leaves only the slots without a lock.
int pavilionLevelOf(const World& world, const Lord& lord) {
    const Guild* guild = findGuild(world, lord.role().gangid());
    return guild ? levelOf(*guild, kPavilion) : 0;
}

// Slots count from 1 here, as in the lock tables, not from 0 as in the list of goods.
bool isLocked(const tables::Config& cfg, const World& world, const Lord& lord, int shopType, int slot) {
    if (shopType == kWarMeritShop) return postOf(cfg, lord) < neededLevel(kRankLocks, slot);
    if (shopType == kGuildShop) return pavilionLevelOf(world, lord) < neededLevel(kPavilionLocks, slot);
    return false;
}

// The day is cut in local time, because the refresh hours are local, and the result is shifted
// back by the offset. The next hour must be strictly later: at exactly 12:00 the answer is 18:00.
Millis nextRefreshAt(Millis now, Millis utcOffset) {
    const Millis local = now + utcOffset;
    const Millis midnight = local - local % kDay;
    for (const int hour : kRefreshHours) {
        if (midnight + hour * kHour > local) return midnight + hour * kHour - utcOffset;
    }
    // Past the last hour, say at 22:00, the next refresh is at 9:00 tomorrow.
    return midnight + kDay + kRefreshHours.front() * kHour - utcOffset;
}

// Every type but the travelling shop gets the mystery shop's time, so ask only for types that
// isMerchant accepts.
Millis closingOf(const Lord& lord, int shopType) {
    return shopType == kTravellingShop ? lord.shop2closesat() : lord.shop3closesat();
}

bool isMerchant(int shopType) {
    return shopType == kTravellingShop || shopType == kMysteryShop;
}

}  // namespace

// Stops at the first post that asks for more tokens than he has and returns the one before: if row
// 3 is the first out of reach, his post is 2. This relies on requirements that rise with the row.
// A row missing from the table is passed over.
int postOf(const tables::Config& cfg, const Lord& lord) {
    for (int row = 1; row <= tables::kTopPost; ++row) {
        const tables::PositionRow* position = cfg.positions.find(row);
        if (position && position->require > lord.role().token()) return row - 1;
    }
    return tables::kTopPost;
}

void requireShopOpen(const Lord& lord, int shopType, std::int64_t now) {
    // Called only for its refusal of an unknown type, which the default case below would let
    // through.
    shopOf(shopType);
    switch (shopType) {
        case kMainShop: return require(lord.role().level() >= rules::kShopLevel, "SHOP_NOT_OPEN");
        case kTravellingShop:
        case kMysteryShop: return require(closingOf(lord, shopType) > now, "SHOP_NOT_OPEN");
        case kGuildShop: return require(lord.role().gangid() > 0, "SHOP_NOT_OPEN");
        default: return;
    }
}

void restock(const tables::Config& cfg, Stock& stock, Dice& dice) {
    const Shop& shop = shopOf(stock.shoptype());
    // A copy, since the shuffle must not disturb the shared catalogue.
    std::vector<Offer> offers = shop.offers;
    // A Fisher-Yates shuffle: each place from the last down is swapped with a random one at or
    // before it. Cutting the list afterwards leaves a random choice without repeats.
    for (int i = std::ssize(offers) - 1; i > 0; --i) std::swap(offers[i], offers[dice.below(i + 1)]);
    offers.resize(std::min<size_t>(offers.size(), shop.slots));
    // The sold marks go with the old goods, so every slot can be bought again.
    stock.clear_goods();
    for (const Offer& offer : offers) {
        GoodsData& goods = *stock.add_goods();
        goods.set_cfgid(offer.cfgId);
        goods.set_name(nameOf(cfg, offer.cfgId));
        goods.set_amount(offer.amount);
        goods.set_moneytype(offer.moneyType);
        goods.set_price(offer.price);
        goods.set_discount(offer.discount);
        goods.set_timelimit(offer.timeLimit);
    }
}

Stock& stockOf(const tables::Config& cfg, Lord& lord, int shopType, std::int64_t now, std::int64_t utcOffset,
               Dice& dice) {
    auto& stocks = *lord.mutable_services()->mutable_stocks();
    auto found = std::ranges::find(stocks, shopType, &Stock::shoptype);
    // A newly added stock has no shop type yet, which is how the next line knows that it must be
    // filled.
    Stock& stock = found != stocks.end() ? *found : *stocks.Add();
    if (stock.has_shoptype() && stock.refreshesat() > now) return stock;
    stock.set_shoptype(shopType);
    // A merchant's goods last until he leaves, the other shops' until the next refresh hour. The
    // type is set first because restock reads it from the stock.
    stock.set_refreshesat(isMerchant(shopType) ? closingOf(lord, shopType) : nextRefreshAt(now, utcOffset));
    restock(cfg, stock, dice);
    return stock;
}

Stock& shownStockOf(const tables::Config& cfg, Lord& lord, int shopType, std::int64_t now, std::int64_t utcOffset,
                    Dice& dice) {
    auto& stocks = *lord.mutable_services()->mutable_stocks();
    // A purchase names a slot by its position, so the goods must not change between what he was
    // shown and what he buys.
    const auto found = std::ranges::find(stocks, shopType, &Stock::shoptype);
    return found != stocks.end() ? *found : stockOf(cfg, lord, shopType, now, utcOffset, dice);
}

void showGoods(const tables::Config& cfg, const World& world, const Lord& lord, const Stock& stock,
               google::protobuf::RepeatedPtrField<GoodsData>& shown) {
    shown = stock.goods();
    for (int slot = 1; slot <= shown.size(); ++slot) {
        GoodsData& goods = shown[slot - 1];
        // Sold wins over locked, so a slot bought earlier still shows as sold if he no longer
        // meets its level.
        if (goods.status() != kSold && isLocked(cfg, world, lord, stock.shoptype(), slot)) goods.set_status(kLocked);
    }
}

// Counts whole days from today and adds the local hour, dropping minutes: at 22:00, a refresh at
// 9:00 tomorrow gives 24 + 9 = 33.
int refreshHourOf(const Stock& stock, std::int64_t now, std::int64_t utcOffset) {
    const Millis today = (now + utcOffset) / kDay;
    const Millis local = stock.refreshesat() + utcOffset;
    return static_cast<int>((local / kDay - today) * 24 + local % kDay / kHour);
}

// Every check on the slot comes before the payment. The lock is worked out anew because the saved
// goods do not carry it, whatever status the player was shown.
void buyGoods(const tables::Config& cfg, const World& world, Lord& lord, Stock& stock, int position) {
    const int slot = statedCount(position, stock.goods_size());
    GoodsData& goods = *stock.mutable_goods(slot - 1);
    require(goods.status() != kSold, "SHOP_GOODS_HAS_SOLD_OUT");
    require(!isLocked(cfg, world, lord, stock.shoptype(), slot), "LEVEL_NOT_REACH");
    spend(lord, priceOf({tables::clampedInt(goods.moneytype()), goods.price()}, 1));
    grant(cfg, lord, {tables::clampedInt(goods.cfgid()), goods.amount()});
    goods.set_status(kSold);
}

tables::Award refreshFeeOf(int shopType) {
    return shopOf(shopType).refreshFee;
}

}  // namespace localserver
