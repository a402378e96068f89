/*
 * Covers the shops at two levels: the panel's static rules and the server's lock and sale rules
 * are called directly, while the fixture's tests open panels in a running game, buy, refresh and
 * compare the client with the server. Slots count from 1 in requests and widget names but from 0
 * in the containers, so positions are converted by one throughout. A slot's status reads 1 once
 * sold and 2 while locked. Balances are taken just before an action, because the expectations are
 * differences.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/shop/shop_panel.h"
#include "engine/ui/scroll_view.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/shops.h"
#include "localserver/world/society.h"
#include "proto/shop.pb.h"
#include "tests/support/city_driver.h"
#include "tests/support/tables.h"

namespace morvex {
namespace {

using localserver::Context;
using screens::ShopType;
using testkit::CityDriver;

struct ShopTest : testing::Test, CityDriver {
    // Gives the lord plenty of each currency the tests spend and keeps both timed shops open for
    // half a day from the server's now, so that purchases do not fail for want of money or time.
    ShopTest() {
        push([](Context& context) {
            protocol::RoleData& role = context.role();
            role.set_level(20);
            role.set_gold(5000);
            role.set_copper(500000);
            role.set_prestige(5000);
            role.set_integral(5000);
            role.set_gangid(1);
            context.lord().set_contribution(5000);
            context.lord().set_shop2closesat(context.now + localserver::kDay / 2);
            context.lord().set_shop3closesat(context.now + localserver::kDay / 2);
        });
        // Dismisses the notices that stand over the city, three at most, so that one which stays
        // cannot hold the loop forever.
        for (int notice = 0; notice < 3 && shows("点击任意处继续"); ++notice) {
            tapAt(testkit::kEmptyCorner);
            wait(0.6);
        }
    }
    const localserver::Lord& served() { return server().lord(kLord); }
    // Returns a copy, so a list taken before a purchase keeps the old goods and statuses for
    // comparison; call it again to see the new ones. It is empty when the lord has no stock of
    // that type.
    std::vector<protocol::GoodsData> stockOf(ShopType type) {
        for (const auto& stock : served().services().stocks()) {
            if (stock.shoptype() == static_cast<int>(type)) return {stock.goods().begin(), stock.goods().end()};
        }
        return {};
    }
    void expectSameLord() {
        const protocol::RoleData& role = served().role();
        EXPECT_EQ(game().role->copper, role.copper());
        EXPECT_EQ(game().role->gold, role.gold());
        EXPECT_EQ(game().role->prestige, role.prestige());
        EXPECT_EQ(game().role->integral, role.integral());
        EXPECT_EQ(game().role->physical, role.physical());
        for (const Item& item : game().role->bag.items) {
            EXPECT_EQ(item.amount, localserver::amountOf(served(), item.cfgId)) << item.cfgId;
        }
    }
};

TEST(ShopRules, RefreshHoursLockTextsAndTheScrollOfAGridThatFits) {
    for (const auto& [hour, text] :
         std::vector<std::pair<int, std::string>>{{0, "0点"}, {23, "23点"}, {24, "明日0点"}, {25, "明日1点"}}) {
        // Hours from 24 on belong to tomorrow and lose 24, so 25 becomes "明日1点".
        EXPECT_EQ(ShopPanel::refreshTimeText(hour), text);
    }
    // The numbers fit a view 510 high. A grid of 720 leaves 210 to scroll, so offset -210 is the
    // top, 0 percent, and offset 0 the bottom, 100 percent. A grid of 510 leaves nothing to
    // scroll; dividing by that range would be a division by zero, and the answer has to be 0.
    EXPECT_EQ(ShopPanel::scrollPercent(0, 510), 0);
    EXPECT_EQ(ShopPanel::scrollPercent(-210, 720), 0);
    EXPECT_EQ(ShopPanel::scrollPercent(0, 720), 100);
}

/// The war-merit shop opens its slots by the lord's post, the treasure pavilion by his guild's pavilion; each lord here
/// is high in the one and low in the other, so that a lock that asked the other one would be off.
TEST(ShopRules, LockedSlotsOpenByPostInTheWarMeritShopAndByThePavilionInTheGuildShop) {
    const tables::Config& cfg = testkit::packTables();
    localserver::World world;
    struct Case {
        int shopType, post, pavilion, lastOpenSlot;
    };
    // The rows stand on both sides of the steps: posts 4 and 5 open 3 and 6 slots, 9 and 10 open 6
    // and 9, 19 and 20 open 12 and 15. The pavilion steps up at levels 3, 6, 9 and 11. Shop 1 has
    // no locks, and pavilion 0 means that no guild is founded.
    const Case cases[] = {
        {4, 4, 11, 3},   {4, 5, 1, 6},   {4, 9, 11, 6},   {4, 10, 1, 9},  {4, 16, 1, 12},
        {4, 19, 11, 12}, {4, 20, 1, 15}, {5, 20, 1, 5},   {5, 1, 3, 8},   {5, 20, 5, 8},
        {5, 1, 6, 11},   {5, 1, 9, 13},  {5, 20, 10, 13}, {5, 1, 11, 15}, {1, 1, 0, 15},
    };
    int lords = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(fmt::format("shop {} post {} pavilion {}", row.shopType, row.post, row.pavilion));
        // The cases share one world, so each lord, and his guild with him, gets a name of his own.
        const std::string name = fmt::format("buyer{}", ++lords);
        localserver::Lord& lord = localserver::addLord(cfg, world, name, name, 1018, 0);
        // The post is derived from the tokens held; the assertion below ends the test if they give
        // another post than the row names.
        lord.mutable_role()->set_token(cfg.positions.at(row.post).require);
        ASSERT_EQ(localserver::postOf(cfg, lord), row.post);
        if (row.pavilion > 0) {
            localserver::Guild& guild = localserver::foundGuild(world, lord, name, "", 0);
            guild.set_levels(localserver::kPavilion - 1, row.pavilion);
        }
        localserver::Stock stock;
        stock.set_shoptype(row.shopType);
        for (int slot = 1; slot <= 15; ++slot) {
            protocol::GoodsData& goods = *stock.add_goods();
            goods.set_cfgid(10001);
            goods.set_amount(1);
            goods.set_moneytype(tables::kSilver);
            goods.set_price(1);
        }
        google::protobuf::RepeatedPtrField<protocol::GoodsData> shown;
        localserver::showGoods(cfg, world, lord, stock, shown);
        for (int slot = 1; slot <= 15; ++slot) {
            EXPECT_EQ(shown.Get(slot - 1).status() == 2, slot > row.lastOpenSlot) << slot;
        }
        // The server refuses the first locked slot and sells the last open one.
        lord.mutable_role()->set_copper(10);
        if (row.lastOpenSlot < 15) {
            EXPECT_THROW(localserver::buyGoods(cfg, world, lord, stock, row.lastOpenSlot + 1), localserver::Refusal);
        }
        localserver::buyGoods(cfg, world, lord, stock, row.lastOpenSlot);
        EXPECT_EQ(lord.role().copper(), 9);
    }
}

TEST_F(ShopTest, EveryShopSellsForItsOwnCurrencyAndRefreshesForItsFee) {
    struct Case {
        ShopType type;
        int currency;
        int fee;
        size_t goods;
    };
    // Currency and fee are those of the refresh; a purchase is charged in the slot's own
    // moneytype. The last column is the number of goods in stock.
    const Case cases[] = {
        {ShopType::Main, 2, 20, 9},       {ShopType::Travelling, 2, 50, 6}, {ShopType::Mystery, 2, 100, 6},
        {ShopType::WarMerit, 3, 100, 15}, {ShopType::Guild, 6, 500, 15},    {ShopType::Turntable, 7, 10, 9},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.type));
        screens::openShopPanel(row.type);
        waitForReply();
        const std::vector<protocol::GoodsData> goods = stockOf(row.type);
        ASSERT_EQ(goods.size(), row.goods);
        EXPECT_TRUE(shows(goods.front().name()));
        screenshot(fmt::format("shop_{}", static_cast<int>(row.type)));

        // The first slot that holds an item, not a currency, and that is open to him.
        const auto slot =
            std::ranges::find_if(goods, [](const protocol::GoodsData& good) { return good.cfgid() > 1000; });
        ASSERT_NE(slot, goods.end());
        const int position = static_cast<int>(slot - goods.begin()) + 1;
        // The tapped slot has to be among the first three, which the war-merit shop opens already
        // at post 4.
        ASSERT_LE(position, 3);
        const int held = localserver::amountOf(served(), slot->cfgid());
        const int money = localserver::amountOf(served(), slot->moneytype());
        tap(fmt::format("Goods_{}", position));
        EXPECT_TRUE(shows("价格："));
        tapText("购买");
        waitForReply();
        EXPECT_EQ(localserver::amountOf(served(), slot->cfgid()), held + slot->amount());
        EXPECT_EQ(localserver::amountOf(served(), slot->moneytype()), money - slot->price());
        EXPECT_EQ(stockOf(row.type)[position - 1].status(), 1);
        EXPECT_EQ(tryFind(fmt::format("Goods_{}", position)), nullptr);
        expectSameLord();

        // Taken after the purchase, so that the difference below is the refresh fee alone.
        const int purse = localserver::amountOf(served(), row.currency);
        tap("Button_refresh");
        EXPECT_TRUE(shows("来刷新商品"));
        tapText("确定");
        waitForReply();
        EXPECT_EQ(localserver::amountOf(served(), row.currency), purse - row.fee);
        // The slot bought above had status 1, so finding none with it shows that its goods were
        // replaced.
        EXPECT_TRUE(std::ranges::none_of(stockOf(row.type), [](const auto& good) { return good.status() == 1; }));
        expectSameLord();
        tap("Button_close");
    }
}

TEST_F(ShopTest, WhatHeWasShownIsWhatHeBuysAfterTheRefreshHourHasPassed) {
    screens::openShopPanel(ShopType::Main);
    waitForReply();
    const std::vector<protocol::GoodsData> shown = stockOf(ShopType::Main);
    const auto slot = std::ranges::find_if(shown, [](const protocol::GoodsData& good) { return good.cfgid() > 1000; });
    ASSERT_NE(slot, shown.end());
    const int position = static_cast<int>(slot - shown.begin()) + 1;
    ASSERT_LE(position, 3);
    // The hour of the refresh strikes while the shop stands open.
    server().edit(kLord, [](Context& context) {
        for (auto& stock : *context.lord().mutable_services()->mutable_stocks()) stock.set_refreshesat(context.now);
    });
    const int held = localserver::amountOf(served(), slot->cfgid());
    const int purse = localserver::amountOf(served(), slot->moneytype());
    tap(fmt::format("Goods_{}", position));
    tapText("购买");
    waitForReply();
    EXPECT_EQ(localserver::amountOf(served(), slot->cfgid()), held + slot->amount());
    EXPECT_EQ(localserver::amountOf(served(), slot->moneytype()), purse - slot->price());
    EXPECT_EQ(stockOf(ShopType::Main)[position - 1].cfgid(), slot->cfgid());
    expectSameLord();

    // His next look brings the new goods.
    tap("Button_close");
    screens::openShopPanel(ShopType::Main);
    waitForReply();
    EXPECT_TRUE(std::ranges::none_of(stockOf(ShopType::Main), [](const auto& good) { return good.status() == 1; }));
    expectSameLord();
}

TEST_F(ShopTest, LockedSlotsNameWhatTheyNeedAndTheServerRefusesThem) {
    screens::openShopPanel(ShopType::WarMerit);
    waitForReply();
    EXPECT_TRUE(shows("官阶等级军侯开启"));
    auto& grid = find<engine::ScrollView>();
    grid.scrollToPercentVertical(100);
    step();
    screenshot("shop_4_locked");
    tap("Button_close");

    screens::openShopPanel(ShopType::Guild);
    waitForReply();
    EXPECT_TRUE(shows("珍宝阁等级3开启"));
    // Sent without the panel, so that the server's own check answers: slot 15 of shop 5 needs
    // pavilion level 11.
    protocol::BuyGoodsRequest request;
    request.set_shoptype(5);
    request.set_position(15);
    game().send(request);
    waitForText("等级不满足");
}

TEST_F(ShopTest, TheGuildsTreasurePavilionOpensItsSlots) {
    push([](Context& context) {
        // The fixture's guild number is cleared before a real guild is founded. Its pavilion level
        // 6 opens 11 slots, so goods[10], the eleventh, is open, while slots 12 to 15 still wait
        // for levels 9 and 11.
        context.role().set_gangid(0);
        localserver::Guild& guild = localserver::foundGuild(context.world(), context.lord(), "聚宝阁", "", context.now);
        guild.set_levels(localserver::kPavilion - 1, 6);
    });
    screens::openShopPanel(ShopType::Guild);
    waitForReply();
    const auto goods = stockOf(ShopType::Guild);
    EXPECT_NE(goods[10].status(), 2);
    EXPECT_FALSE(shows("珍宝阁等级3开启") || shows("珍宝阁等级6开启"));
    auto& grid = find<engine::ScrollView>();
    grid.scrollToPercentVertical(100);
    step();
    EXPECT_TRUE(shows("珍宝阁等级9开启") && shows("珍宝阁等级11开启"));
}

TEST_F(ShopTest, AShopThatIsClosedToHimClosesWithTheServersWord) {
    // A closing time of 0 lies before the server's now and undoes the half day granted by the
    // fixture. The panel must then go away and leave the server's message standing.
    push([](Context& context) { context.lord().set_shop3closesat(0); });
    screens::openShopPanel(ShopType::Mystery);
    waitForReply();
    EXPECT_TRUE(shows("商店未开放"));
    EXPECT_EQ(tryFind<ShopPanel>(), nullptr);
}

}  // namespace
}  // namespace morvex
