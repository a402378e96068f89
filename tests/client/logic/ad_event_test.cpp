#include <gmock/gmock.h>

#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/globals.h"
#include "client/logic/adEvent/bully_panel.h"
#include "client/logic/adEvent/make_general_panel.h"
#include "client/logic/formation/ui_formation.h"
#include "client/model/role.h"
#include "client/public/box.h"
#include "client/public/cfg.h"
#include "client/public/error_code.h"
#include "client/views.h"
#include "client/widgets/overlays.h"
#include "localserver/rules/events.h"
#include "localserver/rules/holdings.h"
#include "proto/ad_event.pb.h"
#include "tests/support/city_driver.h"
#include "tests/support/fight_playing.h"

namespace morvex {
namespace {

using localserver::Context;
using tables::EventType;

/// The area map of a territory-war area, as far as the events' figures need it.
struct AreaMap : AreaMapView {
    AreaMap() {
        setContentSize(engine::kDesignSize);
        for (int number = 1; number <= 3; ++number) addChild(std::make_unique<engine::Node>(), 0, number);
    }
    engine::Node& part(int number) override { return *childByTag(number); }
    void close() override { removeFromParent(); }
};

struct AdEventTest : testing::Test, testkit::CityDriver {
    const protocol::RoleData& serverRole() { return server().lord(kLord).role(); }

    void expectLordAsOnServer() {
        const protocol::RoleData& role = serverRole();
        EXPECT_EQ(game().role->gold, role.gold());
        EXPECT_EQ(game().role->copper, role.copper());
        EXPECT_EQ(game().role->physical, role.physical());
        ASSERT_EQ(game().role->generals.size(), static_cast<std::size_t>(role.generalsdata_size()));
        for (int i = 0; i < role.generalsdata_size(); ++i)
            EXPECT_EQ(game().role->generals[i].star, role.generalsdata(i).star());
        ASSERT_EQ(game().role->bag.items.size(), static_cast<std::size_t>(role.bagdata().items_size()));
        for (int i = 0; i < role.bagdata().items_size(); ++i)
            EXPECT_EQ(game().role->bag.items[i].amount, role.bagdata().items(i).amount());
        EXPECT_EQ(game().role->adEvent.size(), static_cast<std::size_t>(role.adevent_size()));
    }

    /// Opens an event of that kind for the lord, lets `prepare` fill it, and pushes it to the client.
    int openEvent(EventType type, const std::function<void(Context&, localserver::EventState&)>& prepare = {}) {
        // The figures of earlier events go first.
        push([](Context& context) { context.role().clear_adevent(); });
        int id = 0;
        push([&](Context& context) {
            context.lord().mutable_recruit()->clear_events();
            id = localserver::openEvent(context.lord(), type, 1, context.now).id();
            if (prepare) prepare(context, localserver::stateOf(context.lord(), id));
        });
        return id;
    }

    void pick(std::size_t count) { testkit::pickGenerals(*this, count); }
    void fightToTheEnd() { testkit::fightToTheEnd(*this); }
    void dismissResult() { testkit::dismissResult(*this); }

    void setGeneralLevel(int level) {
        server().edit(kLord, [=](Context& context) {
            for (auto& general : *context.role().mutable_generalsdata()) general.set_level(level);
        });
    }

    void tapFigure(int part, int tag) {
        engine::Node* figure = game().map->part(part).childByTag(tag);
        ASSERT_NE(figure, nullptr);
        game().map->rotationPage(part);
        tap(*figure);
        waitUntil("the panel", [] { return !Wait::isShown(); });
        wait(0.3);
    }
};

TEST_F(AdEventTest, TheGeneralForSaleJoinsRisesOrBringsHisSouls) {
    struct Case {
        int offeredStar;
        int ownedStar;  // 0 for none
        int price;
        const char* tip;
    };
    const int generalId = 1005;
    const std::string name = cfg().general.at(generalId).name;
    for (const Case& row : {Case{3, 0, 1500, nullptr}, Case{3, 2, 1500, nullptr}, Case{2, 3, 600, "碎片×18"},
                            Case{1, 0, 300, nullptr}, Case{4, 0, 300, nullptr}}) {
        SCOPED_TRACE(row.offeredStar * 10 + row.ownedStar);
        openEvent(EventType::kGeneralForSale, [&](Context& context, localserver::EventState& state) {
            state.set_generalcfgid(generalId);
            state.set_star(row.offeredStar);
            context.role().set_gold(2000);
            auto& roster = *context.role().mutable_generalsdata();
            roster.erase(std::remove_if(roster.begin(), roster.end(),
                                        [&](const auto& unit) { return unit.cfgid() == generalId; }),
                         roster.end());
            if (row.ownedStar > 0)
                localserver::addUnit(context.cfg, context.lord(), generalId)->set_star(row.ownedStar);
        });
        tapFigure(2, TAG_EVENT_MAKE_GENERAL);
        EXPECT_TRUE(shows(fmt::format("{}元宝", row.price)));
        EXPECT_TRUE(shows(name));
        if (row.offeredStar == 3 && row.ownedStar == 0) screenshot("event_make_general");

        tap("Button_buy");
        waitUntil("the purchase", [&] { return game().role->gold == 2000 - row.price; });
        expectLordAsOnServer();
        EXPECT_EQ(game().role->findGeneralByCfgId(generalId)->star, std::max(row.offeredStar, row.ownedStar));
        EXPECT_EQ(tryFind<engine::Widget>("Button_buy"), nullptr);
        if (row.tip) {
            EXPECT_TRUE(shows(name + row.tip));
        }
        const bool starUp = row.ownedStar > 0 && row.ownedStar < row.offeredStar;
        EXPECT_EQ(shows("(力量+"), starUp);
        if (starUp) screenshot("event_make_general_star_up");
        game().closeScreens();
        wait(1.2);
    }
}

TEST_F(AdEventTest, AnEndedOfferIsRefusedAndTheCountdownAsksAgainOnTime) {
    const int id = openEvent(EventType::kGeneralForSale,
                             [](Context& context, localserver::EventState&) { context.role().set_gold(0); });
    server().edit(
        kLord, [&](Context& context) { localserver::stateOf(context.lord(), id).set_closesat(context.now + 90'500); });
    tapFigure(2, TAG_EVENT_MAKE_GENERAL);
    EXPECT_TRUE(shows("剩余时间：01:31"));
    wait(0.6);
    EXPECT_TRUE(shows("剩余时间：01:30"));
    tap("Button_buy");
    waitForText(ErrorCode("GOLD_NOT_ENOUGH"));
    EXPECT_NE(tryFind<engine::Widget>("Button_buy"), nullptr);

    const auto looks = [&] { return server().requestsOf<protocol::MakeGeneralUIRequest>().size(); };
    wait(89.3);
    EXPECT_EQ(looks(), 1u);
    EXPECT_TRUE(shows("剩余时间：00:01"));
    wait(0.6);
    EXPECT_EQ(looks(), 2u);

    server().edit(kLord, [&](Context& context) { localserver::endEvent(context.lord(), id); });
    tap("Button_buy");
    waitForText(ErrorCode("EVENT_HAS_CLOSE"));
}

TEST_F(AdEventTest, TheBullyIsFoughtByOneGeneralAndPaysWhenBeaten) {
    struct Case {
        int armyId;
        int generalLevel;
        bool win;
    };
    push([](Context& context) { localserver::addUnit(context.cfg, context.lord(), 1005); });
    tapText("确定");  // the new general's reveal
    wait(0.6);
    for (const Case& row : {Case{5000107, 1, false}, Case{5000101, 40, true}}) {
        SCOPED_TRACE(row.win);
        setGeneralLevel(row.generalLevel);
        const int id = openEvent(EventType::kBully, [&](Context& context, localserver::EventState& state) {
            state.set_armyid(row.armyId);
            state.set_rewardamount(30);
            context.role().set_gold(100);
        });
        tapFigure(1, TAG_EVENT_BULLY);
        waitForText("剩余时间：");
        EXPECT_TRUE(shows("在大爷我的地盘也敢撒野，找死！"));
        if (row.win) screenshot("event_bully");

        tap("Button_fight");
        pick(2);
        EXPECT_TRUE(shows("只允许上阵1个"));
        wait(1.1);
        tap("Button_start");
        waitUntil("the duel", [] { return game().battleMain.get() != nullptr; });
        const auto starts = server().requestsOf<protocol::BullyBattleRequest>();
        ASSERT_EQ(starts.size(), row.win ? 2u : 1u);
        EXPECT_EQ(starts.back().armyid(), row.armyId);
        fightToTheEnd();
        if (row.win) screenshot("event_bully_won");
        EXPECT_EQ(game().role->gold, row.win ? 130 : 100);
        expectLordAsOnServer();
        dismissResult();
        EXPECT_EQ(tryFind<BullyPanel>(), nullptr);
        EXPECT_EQ(game().battleMain.get(), nullptr);
        const auto* event = game().role->findEventById(id);
        EXPECT_EQ(event && !event->hasEnded(), !row.win);
    }
}

TEST_F(AdEventTest, TheCaveOpensItsChestsOneByOneAndTellsEachPrizeOnce) {
    // The area map is opened over the city, which no longer takes taps.
    game().lzCity = scene().addChild(std::make_unique<AreaMap>(), ORDER_LOGIC_LAYER - 1);
    game().map->setVisible(false);
    const std::pair<int, int> prizes[] = {{tables::kSilver, 5000}, {tables::kIngots, 30}, {10001, 3}};
    const int id = openEvent(EventType::kTreasureCave, [&](Context& context, localserver::EventState& state) {
        for (const auto& [prize, amount] : prizes) {
            auto& chest = *state.add_chests();
            chest.set_cfgid(prize);
            chest.set_amount(amount);
        }
        context.role().set_gold(100);
    });
    const auto tapPortal = [&] {
        engine::Node* portal = game().lzCity->part(3).childByTag(TAG_EVENT_TREASURE_CAVE);
        ASSERT_NE(portal, nullptr);
        tap(*portal->children().back());
        waitForText("剩余时间：");
    };
    const auto tellsOf = [](int prize, int amount) {
        return fmt::format("获得了{}*{}", box::getMoneyIcon(prize).name, amount);
    };
    const auto opens = [&] { return server().requestsOf<protocol::TreasureCaveOpenRequest>().size(); };
    tapPortal();
    EXPECT_TRUE(shows("宝箱宝箱出神器吧，嘛咪嘛咪哄！"));
    EXPECT_EQ(std::ranges::count(visibleTexts(), std::string("0元宝")), 3);
    screenshot("event_cave");

    tap("Panel_chest_1");
    waitForText(tellsOf(tables::kSilver, 5000));
    EXPECT_TRUE(shows("已打开"));
    EXPECT_EQ(serverRole().gold(), 100);
    wait(1.2);
    tap(*find("Panel_chest_2").children().front());
    waitForText(tellsOf(tables::kIngots, 30));
    EXPECT_EQ(serverRole().gold(), 100 - 20 + 30);
    screenshot("event_cave_opened");
    wait(1.2);
    for (const char* opened : {"Panel_chest_1", "Panel_chest_2"})
        EXPECT_FALSE(find<engine::Widget>(opened).isTouchEnabled());
    EXPECT_EQ(opens(), 2u);

    tap("Button_close");
    push();
    expectLordAsOnServer();
    tapPortal();
    EXPECT_EQ(std::ranges::count(visibleTexts(), std::string("已打开")), 2);
    EXPECT_TRUE(shows("50元宝"));
    EXPECT_FALSE(shows("获得了"));
    tap("Panel_chest_3");
    waitForText(tellsOf(10001, 3));
    push();
    expectLordAsOnServer();
    EXPECT_EQ(serverRole().gold(), 60);
    EXPECT_TRUE(game().role->findEventById(id)->hasEnded());
    EXPECT_EQ(game().lzCity->part(3).childByTag(TAG_EVENT_TREASURE_CAVE), nullptr);
}

}  // namespace
}  // namespace morvex
