/*
 * Plays the timed events from the lord's side, against the local server: the general for sale, the
 * bully, the treasure cave, the area boss and the guild's bandits. A test opens an event on the
 * server and pushes it, taps the figure this puts on a map, and goes through panel, formation and
 * fight to the result. The client's lord is then compared with the server's. Several tests end the
 * event behind the client's back, to check that a fight begun in time still pays while a new one
 * is refused. Times are counted on the server's clock, so waits and closing times must fit
 * together.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/base/globals.h"
#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/adEvent/boss_attack_panel.h"
#include "client/logic/adEvent/bully_panel.h"
#include "client/logic/adEvent/guard_panel.h"
#include "client/logic/adEvent/make_general_panel.h"
#include "client/logic/formation/ui_formation.h"
#include "client/model/role.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/dialog.h"
#include "client/widgets/overlays.h"
#include "engine/animation/armature.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "localserver/rules/event_fights.h"
#include "localserver/rules/events.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/mail.h"
#include "localserver/world/society.h"
#include "proto/ad_event.pb.h"
#include "proto/gang.pb.h"
#include "tests/support/city_driver.h"
#include "tests/support/fight_playing.h"
#include "tests/support/world_editing.h"

namespace morvex {
namespace {

using localserver::Context;
using tables::EventType;

/// The area map of a territory-war area, as far as the events' figures need it.
struct AreaMap : AreaMapView {
    // The parts are found by their tags 1 to 3, so other numbers must not be asked for. The full
    // design size gives the map the extent of the screen.
    AreaMap() {
        setContentSize(engine::kDesignSize);
        for (int number = 1; number <= 3; ++number) addChild(std::make_unique<engine::Node>(), 0, number);
    }
    engine::Node& part(int number) override { return *childByTag(number); }
    void close() override { removeFromParent(); }
};

struct AdEventTest : testing::Test, testkit::CityDriver {
    const protocol::RoleData& serverRole() { return server().lord(kLord).role(); }

    // Call it once the last reply or push has been taken in. The sizes are asserted before the
    // loops, because these index both lists side by side; a mismatch leaves this function, but not
    // the test that called it.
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
        EXPECT_EQ(game().role->prestige, role.prestige());
        // The client keeps the fallen grouped by event, the server as one flat list. So the groups
        // are added up before the two are compared.
        std::size_t marks = 0;
        for (const auto& [event, fallen] : game().role->eventBossUsedGeneral) marks += fallen.size();
        EXPECT_EQ(marks, static_cast<std::size_t>(role.eventbossusedgeneral_size()));
    }

    /// Gives the lord a few more generals, and lets him dismiss the reveal of each.
    void addGenerals(std::initializer_list<int> generals) {
        push([&](Context& context) {
            for (const int general : generals) localserver::addUnit(context.cfg, context.lord(), general);
        });
        // There is at most one reveal to dismiss for each general, and the loop stops early when
        // none is showing. The pause lets one reveal go and the next come up before the screen is
        // read again.
        for (std::size_t i = 0; i < generals.size() && shows("确定"); ++i) {
            tapText("确定");
            wait(0.6);
        }
    }

    /// The names on the plates of the boss's damage ranking, from the top.
    std::vector<std::string> rankedNames() {
        // Relies on the name being the first child of each plate: the cast to a reference throws
        // if something else stands there. With no plates yet the list is empty, which tests use to
        // tell that the ranking has not come.
        std::vector<std::string> names;
        for (engine::Node* plate : find<engine::ScrollView>("ScrollView_rank").inner().children()) {
            names.push_back(dynamic_cast<engine::Label&>(*plate->children().front()).text());
        }
        return names;
    }

    /// Opens an event of that kind for the lord, lets `prepare` fill it, and pushes it to the client.
    int openEvent(EventType type, const std::function<void(Context&, localserver::EventState&)>& prepare = {}) {
        // The figures of earlier events go first.
        push([](Context& context) { context.role().clear_adevent(); });
        int id = 0;
        // The server's own event states are cleared as well, so the new event is the only one.
        // `prepare` runs after the event exists but before the push goes out, so the client first
        // sees the event already filled. The id leaves the lambda by reference and is returned
        // once the push is through.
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
        // This goes through edit rather than push, so the client is not told at once. It has to be
        // called before the fight whose outcome should depend on the level.
        server().edit(kLord, [=](Context& context) {
            for (auto& general : *context.role().mutable_generalsdata()) general.set_level(level);
        });
    }

    /// Opens a boss on an area map, fought by these generals at level 1, and taps its figure; returns the event's id.
    int tapBossOnAreaMap(std::initializer_list<int> generals) {
        // The area map has to be registered before the event is opened, because the push puts the
        // boss's figure on it. It lies one below the logic layer, so panels open above it, and the
        // city is hidden to keep it from taking the taps.
        screens::shown().bzCity = scene().addChild(std::make_unique<AreaMap>(), ORDER_LOGIC_LAYER - 1);
        screens::shown().map->setVisible(false);
        addGenerals(generals);
        setGeneralLevel(1);
        const int id = openEvent(EventType::kBossAttack);
        engine::Node* figure = screens::shown().bzCity->part(1).childByTag(TAG_EVENT_BOSS_ATTACK);
        // Throws instead of asserting, since gtest's ASSERT macros can only be used in functions
        // that return void.
        if (figure == nullptr) throw std::runtime_error("no boss on the area map");
        tap(*figure);
        return id;
    }

    void tapFigure(int part, int tag) {
        engine::Node* figure = screens::shown().map->part(part).childByTag(tag);
        ASSERT_NE(figure, nullptr);
        // The figure may stand on a part of the city that is out of view, so the map is turned to
        // it before the tap. Afterwards the pending request must be answered and the panel given a
        // moment to come in.
        screens::shown().map->rotationPage(part);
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
    const std::int64_t generalId = 1005;
    const std::string name = cfg().general.at(generalId).name;
    const int soulId = cfg().general.at(generalId).upItem;
    // An offer above the owned star raises the general, and one he lacks simply joins. An equal or
    // lower offer turns into fragments: 2 stars against 3 owned give 18, and 5 against 5 give 50.
    // The price goes with the offered star: 300, 600 and 1500 for one to three, and 300 again for
    // four and five.
    for (const Case& row : {Case{3, 0, 1500, nullptr}, Case{3, 2, 1500, nullptr}, Case{2, 3, 600, "碎片×18"},
                            Case{1, 0, 300, nullptr}, Case{4, 0, 300, nullptr}, Case{1, 2, 300, "碎片×7"},
                            Case{4, 5, 300, "碎片×50"}, Case{5, 5, 300, "碎片×50"}}) {
        SCOPED_TRACE(row.offeredStar * 10 + row.ownedStar);
        openEvent(EventType::kGeneralForSale, [&](Context& context, localserver::EventState& state) {
            state.set_generalcfgid(generalId);
            state.set_star(row.offeredStar);
            context.role().set_gold(2000);
            auto& roster = *context.role().mutable_generalsdata();
            // The general is removed before each row, since the row before may have left him
            // behind. He is then put back only if the row wants him owned, at exactly that star.
            roster.erase(std::remove_if(roster.begin(), roster.end(),
                                        [&](const auto& unit) { return unit.cfgid() == generalId; }),
                         roster.end());
            if (row.ownedStar > 0)
                localserver::addUnit(context.cfg, context.lord(), generalId)->set_star(row.ownedStar);
        });
        // The city shows the general whom the event offers.
        const auto* figure =
            dynamic_cast<engine::Armature*>(screens::shown().map->part(2).childByTag(TAG_EVENT_MAKE_GENERAL));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->modelName(), std::to_string(cfg().general.at(generalId).icon));
        tapFigure(2, TAG_EVENT_MAKE_GENERAL);
        EXPECT_TRUE(shows(fmt::format("{}元宝", row.price)));
        EXPECT_TRUE(shows(name));
        if (row.offeredStar == 3 && row.ownedStar == 0) screenshot("event_make_general");

        // Counted before the purchase, so that the difference is what the server gave for this row
        // alone. The tip on screen is then held against both the table and this number.
        const int souls = localserver::amountOf(server().lord(kLord), soulId);
        tap("Button_buy");
        waitUntil("the purchase", [&] { return game().role->gold == 2000 - row.price; });
        // The tip tells what the server gave.
        const int given = localserver::amountOf(server().lord(kLord), soulId) - souls;
        EXPECT_EQ(given > 0, row.tip != nullptr);
        if (row.tip) {
            EXPECT_EQ(row.tip, fmt::format("碎片×{}", given));
        }
        expectLordAsOnServer();
        // The higher star stays: offered 3 with 2 owned ends at 3, and offered 2 with 3 owned
        // stays at 3. A fragment purchase must not lower him.
        EXPECT_EQ(game().role->findGeneralByCfgId(generalId)->star, std::max(row.offeredStar, row.ownedStar));
        EXPECT_EQ(tryFind<engine::Widget>("Button_buy"), nullptr);
        if (row.tip) {
            EXPECT_TRUE(shows(name + row.tip));
            // The fragments stay in sight until a tap.
            EXPECT_TRUE(tryFind("Card_gains") && tryFind(fmt::format("Icon_{}", cfg().general.at(generalId).upItem)));
            // The card leaves the tip whole, and its count keeps off the icon.
            const engine::Rect card = find<Dialog>("Card_gains").root.worldBounds();
            const engine::Rect icon = find(fmt::format("Icon_{}", soulId)).worldBounds();
            // Counts the labels that were really compared. Without the check for 2 after the loop,
            // a changed text would match nothing and the test would pass without having looked at
            // either label.
            int checked = 0;
            for (const engine::Label* label : findAll<engine::Label>()) {
                if (label->text() == "获得" + name + row.tip) {
                    EXPECT_FALSE(label->worldBounds().intersects(card));
                    ++checked;
                } else if (label->text().ends_with(fmt::format("×{}", given))) {
                    EXPECT_FALSE(label->worldBounds().intersects(icon));
                    ++checked;
                }
            }
            EXPECT_EQ(checked, 2);
            screenshot("event_make_general_souls");
        }
        const bool starUp = row.ownedStar > 0 && row.ownedStar < row.offeredStar;
        EXPECT_EQ(shows("(力量+"), starUp);
        if (starUp) screenshot("event_make_general_star_up");
        // The screens are closed and given time to go, so that a tip or star-up text of this row
        // is not found by the checks of the next.
        game().closeScreens();
        wait(1.2);
    }
}

TEST_F(AdEventTest, AnEndedOfferIsRefusedAndTheCountdownAsksAgainOnTime) {
    const int id = openEvent(EventType::kGeneralForSale,
                             [](Context& context, localserver::EventState&) { context.role().set_gold(0); });
    // 90.5 seconds are left, and the countdown rounds up: anything over 90 reads 01:31. After a
    // further 0.6 seconds less than 90 are left, and it reads 01:30.
    server().edit(
        kLord, [&](Context& context) { localserver::stateOf(context.lord(), id).set_closesat(context.now + 90'500); });
    const auto* figure =
        dynamic_cast<engine::Armature*>(screens::shown().map->part(2).childByTag(TAG_EVENT_MAKE_GENERAL));
    ASSERT_NE(figure, nullptr);
    const std::string shownModel = figure->modelName();
    tapFigure(2, TAG_EVENT_MAKE_GENERAL);
    // The offer is drawn as the lord asks for it, and it is the general whom the city showed.
    const auto& states = server().lord(kLord).recruit().events();
    const int offered = std::ranges::find(states, id, &localserver::EventState::id)->generalcfgid();
    EXPECT_EQ(shownModel, std::to_string(cfg().general.at(offered).icon));
    EXPECT_TRUE(shows(cfg().general.at(offered).name));
    EXPECT_TRUE(shows("剩余时间：01:31"));
    wait(0.6);
    EXPECT_TRUE(shows("剩余时间：01:30"));
    // With no ingots the server refuses, and the offer must stay open to a second try: the button
    // is still there.
    tap("Button_buy");
    waitForText(ErrorCode("GOLD_NOT_ENOUGH"));
    EXPECT_NE(tryFind<engine::Widget>("Button_buy"), nullptr);

    const auto looks = [&] { return server().requestsOf<protocol::MakeGeneralUIRequest>().size(); };
    // Together with the waits before, this stops just short of the end. The panel must not have
    // asked again by then, so the opening is the only request; 0.6 seconds later the time is up
    // and the second one has gone out.
    wait(89.3);
    EXPECT_EQ(looks(), 1u);
    EXPECT_TRUE(shows("剩余时间：00:01"));
    wait(0.6);
    EXPECT_EQ(looks(), 2u);

    // The event ends on the server alone, so the client still shows the button. The refusal has to
    // come from the server.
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
    // The lord needs a second general only so that two can be picked: the formation must turn one
    // of them down, as a duel takes one.
    push([](Context& context) { localserver::addUnit(context.cfg, context.lord(), 1005); });
    tapText("确定");  // the new general's reveal
    wait(0.6);
    // The first row is lost at level 1 and the second won at level 40, against another army. The
    // loss comes first and must leave the event open with 100 ingots; the win adds the reward of
    // 30 and ends it.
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
        waitUntil("the duel", [] { return screens::shown().battleMain.get() != nullptr; });
        const auto starts = server().requestsOf<protocol::BullyBattleRequest>();
        // The requests add up over the rows, so the second fight is the second entry and back() is
        // the one just sent.
        ASSERT_EQ(starts.size(), row.win ? 2u : 1u);
        EXPECT_EQ(starts.back().armyid(), row.armyId);
        fightToTheEnd();
        if (row.win) {
            wait(0.6);  // the card has come in whole
            screenshot("event_bully_won");
        }
        EXPECT_EQ(game().role->gold, row.win ? 130 : 100);
        expectLordAsOnServer();
        dismissResult();
        EXPECT_EQ(tryFind<BullyPanel>(), nullptr);
        EXPECT_EQ(screens::shown().battleMain.get(), nullptr);
        // The event may have left the lord's list or still be there marked as ended, and both
        // count as over. After a loss it must still be found open.
        const auto* event = game().role->findEventById(id);
        EXPECT_EQ(event && !event->hasEnded(), !row.win);
    }
}

TEST_F(AdEventTest, ADuelStartedInTimeIsFoughtOutWhenTheEventEndsMeanwhile) {
    push([](Context& context) { localserver::addUnit(context.cfg, context.lord(), 1005); });
    tapText("确定");  // the new general's reveal
    wait(0.6);
    setGeneralLevel(40);
    const int id = openEvent(EventType::kBully, [&](Context& context, localserver::EventState& state) {
        state.set_armyid(5000101);
        state.set_rewardamount(30);
        state.set_closesat(context.now + 60 * localserver::kSecond);
        context.role().set_gold(100);
    });
    tapFigure(1, TAG_EVENT_BULLY);
    waitForText("剩余时间：01:00");
    tap("Button_fight");
    pick(1);
    tap("Button_start");
    waitUntil("the duel", [] { return screens::shown().battleMain.get() != nullptr; });
    // The event's time runs out in the middle of the duel, and the hours move on twice.
    push([&](Context& context) {
        // The closing time is set to now before the hours move on, so the very first of the two
        // already meets an event that is over. The second shows that the duel outlasts more than
        // one change of hour.
        localserver::stateOf(context.lord(), id).set_closesat(context.now);
        for (int hour = 0; hour < 2; ++hour)
            localserver::moveEventsOn(context.lord(), context.realm.sky.period, context.now, context.dice);
    });
    fightToTheEnd();
    // The result is sent after the event's end, and the server must still take it: no error
    // appears, and 100 ingots become 130.
    EXPECT_FALSE(shows(ErrorCode("EVENT_HAS_CLOSE")));
    EXPECT_EQ(game().role->gold, 130);
    expectLordAsOnServer();
    dismissResult();
    EXPECT_EQ(tryFind<BullyPanel>(), nullptr);
    EXPECT_EQ(screens::shown().battleMain.get(), nullptr);
}

TEST_F(AdEventTest, ABossFightStartedInTimeIsFoughtOutWhenTheBossRunsOutMeanwhile) {
    const int id = tapBossOnAreaMap({1005});
    waitForText("剩余时间：");
    tap("Button_fight");
    pick(2);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    // The boss's time runs out in the middle of the fight, and the hours move on twice.
    push([&](Context& context) {
        // The boss's time is kept twice, in the lord's event and among the world's bosses, and
        // both have to run out. With only one of them over, the other would still hold the boss
        // open.
        localserver::stateOf(context.lord(), id).set_closesat(context.now);
        for (auto& boss : *context.world().mutable_recruit()->mutable_bosses()) boss.set_closesat(context.now);
        for (int hour = 0; hour < 2; ++hour) {
            localserver::dropGoneBosses(context.world(), context.now);
            localserver::moveEventsOn(context.lord(), context.realm.sky.period, context.now, context.dice);
        }
    });
    // Receiving the push must not tear down the running fight.
    ASSERT_NE(screens::shown().battleMain.get(), nullptr);
    // Read after the push and before the end of the fight, so that the rise can only come from the
    // fight's own reward. The generals are at level 1 and fall, but their damage is still paid.
    const int silver = game().role->copper;
    fightToTheEnd();
    EXPECT_TRUE(BattleResult::isShown());
    expectLordAsOnServer();
    EXPECT_GT(game().role->copper, silver) << "the damage done is paid";
    const protocol::BossBattleRequest start = server().requestsOf<protocol::BossBattleRequest>().back();
    EXPECT_THAT(game().role->eventBossUsedGeneral[id],
                testing::UnorderedElementsAre(start.generalid1(), start.generalid2()))
        << "who fell is marked";
    dismissResult();
    ASSERT_NE(tryFind<BossAttackPanel>(), nullptr);
    EXPECT_EQ(screens::shown().battleMain.get(), nullptr);
    // The boss is gone now, and its panel says so.
    waitForText("事件已结束");
    wait(1.5);
    // The panel outlives its boss but must start nothing: no formation opens, and the request
    // count stays at the one fight already fought.
    tap("Button_fight");
    EXPECT_EQ(tryFind<UIFormation>(), nullptr);
    EXPECT_EQ(server().requestsOf<protocol::BossBattleRequest>().size(), 1u);
}

TEST_F(AdEventTest, AnEventPanelWhoseEventHasEndedSaysSoAndOffersNoFight) {
    const int id = openEvent(EventType::kBully, [&](Context& context, localserver::EventState& state) {
        state.set_armyid(5000101);
        state.set_closesat(context.now + 2 * localserver::kSecond);
    });
    tapFigure(1, TAG_EVENT_BULLY);
    waitForText("剩余时间：00:02");
    // The server closes it on the hour, before the panel looks again.
    server().edit(kLord, [&](Context& context) { localserver::endEvent(context.lord(), id); });
    // Longer than the 2 seconds left, so the countdown has run out and the panel has asked again.
    // It must then replace the countdown with the notice, not stand at 00:00.
    wait(2.5);
    waitForText("事件已结束");
    EXPECT_FALSE(shows("剩余时间：00:00"));
    wait(1);  // the notice of the closing has passed
    screenshot("event_bully_ended");
    wait(1);
    tap("Button_fight");
    EXPECT_TRUE(shows("事件已结束"));
    EXPECT_EQ(tryFind<UIFormation>(), nullptr);
    EXPECT_TRUE(server().requestsOf<protocol::BullyBattleRequest>().empty());
}

TEST_F(AdEventTest, TheCaveOpensItsChestsOneByOneAndTellsEachPrizeOnce) {
    // The area map is opened over the city, which no longer takes taps.
    screens::shown().lzCity = scene().addChild(std::make_unique<AreaMap>(), ORDER_LOGIC_LAYER - 1);
    screens::shown().map->setVisible(false);
    // One prize of each sort: silver, ingots and an item. The ingots matter for the sums below,
    // because the second chest pays back more than it costs.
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
        engine::Node* portal = screens::shown().lzCity->part(3).childByTag(TAG_EVENT_TREASURE_CAVE);
        ASSERT_NE(portal, nullptr);
        // The tap goes to the portal's last child instead of the node that has the tag.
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
    // The first chest is free, so the 100 ingots are untouched. The second costs 20 and holds 30,
    // which makes 110, and the third costs 50, which leaves the 60 checked at the end.
    EXPECT_EQ(serverRole().gold(), 100);
    wait(1.2);
    tap(*find("Panel_chest_2").children().front());
    waitForText(tellsOf(tables::kIngots, 30));
    EXPECT_EQ(serverRole().gold(), 100 - 20 + 30);
    screenshot("event_cave_opened");
    wait(1.2);
    // An opened chest must take no more taps, or it could be asked for again. The request count of
    // 2 confirms that none went out.
    for (const char* opened : {"Panel_chest_1", "Panel_chest_2"})
        EXPECT_FALSE(find<engine::Widget>(opened).isTouchEnabled());
    EXPECT_EQ(opens(), 2u);

    tap("Button_close");
    // The push brings the lord after two chests, and the cave is then opened anew from the map. It
    // must show both chests as open at the right next price, without telling their prizes a second
    // time.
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
    // With the third chest nothing is left to open, so the event ends and the portal leaves the
    // area map, without any time having run out.
    EXPECT_TRUE(game().role->findEventById(id)->hasEnded());
    EXPECT_EQ(screens::shown().lzCity->part(3).childByTag(TAG_EVENT_TREASURE_CAVE), nullptr);
}

TEST_F(AdEventTest, TheBossIsWornDownFightAfterFightAndWhoFellAgainstItStaysOut) {
    const int id = tapBossOnAreaMap({1005, 1006, 1007, 1008});
    const std::int64_t lordId = game().role->id;
    waitForText("剩余时间：06:00");
    EXPECT_EQ(game().viewName, "BossAttackPanel");
    EXPECT_TRUE(shows("一群找死的家伙，谁能阻挡我西凉铁骑的步伐"));
    EXPECT_TRUE(rankedNames().empty());
    EXPECT_EQ(find("Panel_reward_1").children().front()->scale().x, 1.5) << "war merit";
    EXPECT_EQ(find("Panel_reward_2").children().front()->scale().x, 1);
    screenshot("event_boss");

    // Three lords of the world answer the call, one after the other.
    tap("Button_share");
    waitForText("分享成功");
    wait(1.2);

    // Two weak generals fall, and do some damage first.
    tap("Button_fight");
    pick(2);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    // Kept for later: its general ids are what the marks of the fallen are compared with, and the
    // same message is sent again by hand. Two generals were picked, so the third place is 0.
    const protocol::BossBattleRequest start = server().requestsOf<protocol::BossBattleRequest>().back();
    EXPECT_EQ(start.ownerid(), lordId);
    EXPECT_EQ(start.eventid(), id);
    EXPECT_NE(start.generalid2(), 0);
    EXPECT_EQ(start.generalid3(), 0);
    fightToTheEnd();
    expectLordAsOnServer();
    dismissResult();
    ASSERT_NE(tryFind<BossAttackPanel>(), nullptr);
    EXPECT_EQ(screens::shown().battleMain.get(), nullptr);
    waitUntil("the ranking", [&] { return !rankedNames().empty(); });
    EXPECT_THAT(rankedNames(), testing::Contains(std::string(kLord)));
    screenshot("event_boss_ranked");

    const auto& fallen = game().role->eventBossUsedGeneral[id];
    EXPECT_THAT(fallen, testing::UnorderedElementsAre(start.generalid1(), start.generalid2()));
    tap("Button_fight");
    // Both fallen are marked in the formation, so they cannot be chosen for the next attack.
    EXPECT_EQ(std::ranges::count(visibleTexts(), std::string("已阵亡")), 2);
    screenshot("event_boss_fallen");
    // Even a request that names them is refused.
    protocol::BossBattleRequest again = start;
    // Sent past the formation, which would not let the fallen be picked. The server has to keep
    // the rule on its own, and its refusal must leave the open formation alone.
    game().send(again);
    waitForText(ErrorCode("REQUEST_PARAM_INVALID"));
    EXPECT_NE(tryFind<UIFormation>(), nullptr);
    wait(1.2);

    // The called lords have come by now; the strong rest of the team fells what they left.
    wait(150);
    // Raised only now, as the first fight had to be lost. All the generals rise, but the two
    // fallen stay barred, so the boss is felled by the others.
    setGeneralLevel(60);
    pick(3);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    const int goldBefore = game().role->gold;
    fightToTheEnd();
    wait(1);
    screenshot("event_boss_won");
    expectLordAsOnServer();
    EXPECT_EQ(game().role->gold, goldBefore + 50) << "the felling blow";
    dismissResult();
    ASSERT_NE(tryFind<BossAttackPanel>(), nullptr);
    // Three called lords and the player make four. His two fights must share one row instead of
    // adding a second.
    waitUntil("the ranking", [&] { return rankedNames().size() == 4; });
    EXPECT_THAT(rankedNames(), testing::Contains(std::string(kLord)));
    // The end of the event reaches the client with a push, and the figure is taken off the area
    // map with it.
    push();
    EXPECT_TRUE(game().role->findEventById(id)->hasEnded());
    EXPECT_EQ(screens::shown().bzCity->part(1).childByTag(TAG_EVENT_BOSS_ATTACK), nullptr);

    // The panel is still open over a dead boss. The attack gets as far as the server, which
    // refuses it, and the formation stays open behind the error.
    tap("Button_fight");
    pick(1);
    tap("Button_start");
    waitForText(ErrorCode("EVENT_BOSS_HAS_DEAD"));
    wait(1.5);
    EXPECT_NE(tryFind<UIFormation>(), nullptr);
    // Formation and panel each have a Button_close, so the search begins inside the formation.
    // Once both are closed, the area map must be the named view again.
    tap(find<UIFormation>().find<engine::Widget>("Button_close"));
    tap("Button_close");
    EXPECT_EQ(game().viewName, "AreaMapLayer");
}

TEST_F(AdEventTest, TwoBossesUnderOneEventIdKeepTheirFallenApart) {
    const int id = tapBossOnAreaMap({1005});
    waitForText("剩余时间：");
    tap("Button_fight");
    pick(1);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    fightToTheEnd();
    expectLordAsOnServer();
    dismissResult();
    ASSERT_EQ(game().role->eventBossUsedGeneral[id].size(), 1u);
    tap(find<BossAttackPanel>().find<engine::Widget>("Button_close"));
    wait(0.5);

    // Another lord's boss that his own count gave the same id.
    std::int64_t ownerId = 0;
    push([&](Context& context) {
        localserver::World& world = context.world();
        localserver::Lord& finder =
            localserver::roleOf(world, localserver::serverLords(world).front()->role().roleid());
        ownerId = finder.role().roleid();
        // The finder's next event takes the number after his last one. With id - 1 stored it comes
        // out as exactly `id`, the same as the player's own, which the assertion makes sure of.
        finder.set_lastid(id - 1);
        ASSERT_EQ(localserver::openEvent(finder, EventType::kBossAttack, 1, context.now).id(), id);
        localserver::bossOf(context.cfg, world, finder, ownerId, id, context.now);
        // The player is not the owner, so without an invitation he would not be let in to this
        // boss.
        localserver::sendInvitation(context.lord(), context.now, id, ownerId, finder.role().name());
    });
    screens::openBossAttackPanel(id, ownerId);
    waitForText("剩余时间：");
    tap("Button_fight");
    wait(0.5);
    // The marks belong to a boss, told apart by event id and owner together. Looked up by the id
    // alone, the general who fell against the player's own boss would be barred here too.
    EXPECT_EQ(std::ranges::count(visibleTexts(), std::string("已阵亡")), 0);
    tap(find<UIFormation>().find<engine::Widget>("Button_close"));
    tap(find<BossAttackPanel>().find<engine::Widget>("Button_close"));
    wait(0.5);

    // His own boss still keeps the fallen out.
    screens::openBossAttackPanel(id, game().role->id);
    waitForText("剩余时间：");
    tap("Button_fight");
    wait(0.5);
    EXPECT_EQ(std::ranges::count(visibleTexts(), std::string("已阵亡")), 1);
}

TEST_F(AdEventTest, TheBossStandsOnTheRealAreaMapAndOpensItsPanelFromThere) {
    push([](Context& context) { context.role().set_level(20); });
    // The new level brings up reveals and notices of unknown number, so they are cleared until
    // none is left, four rounds at most. Some want their button, others a tap anywhere.
    for (int i = 0; i < 4 && (shows("确定") || shows("点击")); ++i) {
        if (shows("确定")) tapText("确定");
        tapAt(testkit::kEmptyCorner);
        wait(0.3);
    }
    const int id = openEvent(EventType::kBossAttack);
    // Two swipes to the left bring the building into view before it is tapped.
    for (int swipe = 0; swipe < 2; ++swipe) drag({1000, 330}, {200, 330}, 0.6);
    wait(1.5);
    tap("Panel_building_12");
    waitForWidget("Button_area_2002");
    wait(0.5);
    tap("Button_area_2002");
    waitForWidget("Button_income");
    ASSERT_TRUE(screens::shown().bzCity);
    // The figure comes with the next push.
    push();
    engine::Node* figure = screens::shown().bzCity->part(1).childByTag(TAG_EVENT_BOSS_ATTACK);
    ASSERT_NE(figure, nullptr);
    wait(0.5);
    screenshot("event_boss_on_area_map");
    // Tapped by its place on the screen rather than as a node, so the test also shows that nothing
    // on the real map lies over the figure and takes the tap.
    tapAt(figure->worldBounds().center());
    waitForText("剩余时间：");
    EXPECT_EQ(server().requestsOf<protocol::BossAttackUIRequest>().back().eventid(), id);
    wait(1.5);
    tap(find<BossAttackPanel>().find<engine::Widget>("Button_close"));
    EXPECT_EQ(game().viewName, "AreaMapLayer");
}

TEST_F(AdEventTest, AnInvitationOpensAnotherLordsBossWithItsWholeRanking) {
    std::int64_t ownerId = 0;
    std::int64_t eventId = 0;
    std::vector<std::string> fighters;
    push([&](Context& context) {
        localserver::World& world = context.world();
        std::vector<int> lords;
        for (const localserver::Lord* lord : localserver::serverLords(world)) {
            if (lord->role().level() >= 20 && lords.size() < 6) lords.push_back(lord->role().roleid());
        }
        // The assertion returns from the lambda before lords[0] is read, in case fewer than six
        // lords are of level 20. Six are wanted because that many rows no longer fit the ranking's
        // view.
        ASSERT_EQ(lords.size(), 6u);
        localserver::Lord& finder = localserver::roleOf(world, lords[0]);
        ownerId = lords[0];
        eventId = localserver::openEvent(finder, EventType::kBossAttack, 1, context.now).id();
        localserver::BossState& boss = localserver::bossOf(context.cfg, world, finder, ownerId, eventId, context.now);
        for (std::size_t i = 0; i < lords.size(); ++i) {
            const localserver::Lord& fighter = localserver::roleOf(world, lords[i]);
            // The six blows are 100, 201, 302, 103, 204 and 305: no two are equal, so the ranking
            // has no ties, and they do not come in order, so a list merely kept in order of
            // arrival would not match.
            localserver::strike(world, boss, fighter, 100.0 * (i % 3 + 1) + static_cast<double>(i));
        }
        for (const localserver::BossFighter* row : localserver::rankingOf(boss)) fighters.push_back(row->name());
        localserver::sendInvitation(context.lord(), context.now, eventId, ownerId, finder.role().name());
    });
    tap("Btn_you_jian");
    const auto& mails = server().lord(kLord).role().maildata();
    tap(fmt::format("Mail_{}", mails.rbegin()->id()));
    waitUntil("the mail", [] { return !Wait::isShown(); });
    tapText("前往");
    waitForText("剩余时间：");
    const protocol::BossAttackUIRequest look = server().requestsOf<protocol::BossAttackUIRequest>().back();
    EXPECT_EQ(look.ownerid(), ownerId);
    EXPECT_EQ(look.eventid(), eventId);
    EXPECT_EQ(rankedNames(), fighters);
    EXPECT_GT(find<engine::ScrollView>("ScrollView_rank").innerSize().height,
              find<engine::ScrollView>("ScrollView_rank").contentSize().height)
        << "six rows scroll";
    screenshot("event_boss_shared");

    // Only the finder may call others to the boss; the server refuses a guest.
    tap("Button_share");
    waitForText(ErrorCode("EVENT_BOSS_NOT_OWNER"));
    wait(1.2);
    // A boss that he was not invited to is refused, even when its finder's id is right.
    protocol::BossAttackUIRequest stranger = look;
    // The owner is right and only the event id is off by one. The refusal must also leave the
    // ranking already on screen as it was.
    stranger.set_eventid(eventId + 1);
    game().send(stranger);
    waitForText(ErrorCode("EVENT_NOT_FOUND"));
    EXPECT_EQ(rankedNames(), fighters);
}

TEST_F(AdEventTest, TheBanditsAreFoughtInTheCompoundUntilTheLastHasLeft) {
    const localserver::World world = testkit::worldOf(server());
    const int guildId = world.society().guilds(0).id();
    testkit::putInGuild(server(), kLord, guildId, localserver::kMember);
    // The guild's building opens at level 30.
    push([](Context& context) { context.role().set_level(30); });
    waitForText("点击任意处继续");
    tapAt({640, 360});
    wait(0.5);
    addGenerals({1005, 1006});
    setGeneralLevel(1);
    const int id = openEvent(EventType::kGuard);
    EXPECT_EQ(game().guardEventId, id);
    const auto inits = [&] { return server().requestsOf<protocol::GuardInitRequest>().size(); };
    // A bandit's number is ten times the event id plus his place: for event 7 the second is
    // guard_npc_72. The same number goes to the server as npcid.
    const auto figureOf = [&](int place) {
        return tryFind<engine::Node>(fmt::format("guard_npc_{}", id * 10 + place));
    };

    screens::shown().map->rotationPage(1);
    tap("Panel_building_1");
    waitForText(world.society().guilds(0).name());
    tap("Button_tab_2_unselect");
    waitUntil("the bandits", [&] { return figureOf(3) != nullptr; });
    EXPECT_EQ(inits(), 1u);
    screenshot("event_guard_compound");

    tap(*figureOf(1));
    waitForText("剩余时间：");
    EXPECT_EQ(game().viewName, "GuardPanel");
    EXPECT_TRUE(shows("此山是我开，此树是我栽，要想从此过，留下买路财！"));
    EXPECT_EQ(find("Panel_reward_1").children().size(), 1u);
    EXPECT_EQ(find("Panel_reward_2").children().size(), 1u);
    screenshot("event_guard");

    // A lost fight: the card, the compound asked again, and the panel stays with its countdown.
    tap("Button_fight");
    pick(3);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    const protocol::GuardBattleRequest start = server().requestsOf<protocol::GuardBattleRequest>().back();
    EXPECT_EQ(start.npcid(), id * 10 + 1);
    EXPECT_NE(start.generalid3(), 0);
    // Three generals were picked, so the fourth place must be empty.
    EXPECT_EQ(start.generalid4(), 0);
    fightToTheEnd();
    expectLordAsOnServer();
    dismissResult();
    EXPECT_NE(tryFind<GuardPanel>(), nullptr);
    EXPECT_TRUE(shows("剩余时间："));
    // The compound was asked for once on opening its tab and once more after the lost fight. The
    // bandit was not beaten, so his figure is still there.
    EXPECT_EQ(inits(), 2u);
    EXPECT_NE(figureOf(1), nullptr);

    // A refused result shows its error and takes the player out of the fight, with no card; the panel stays.
    server().script("GuardBattleResult", {.errorCode = "SYSTEM_ERROR"});
    tap("Button_fight");
    pick(3);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    // Waits for the battle screen itself to go, because no result card appears to mark the end.
    // After 300 seconds the test fails instead of waiting for ever.
    for (double seconds = 0; screens::shown().battleMain; seconds += 0.5) {
        if (seconds > 300) fail("the fight does not end");
        wait(0.5);
    }
    EXPECT_TRUE(shows(ErrorCode("SYSTEM_ERROR")));
    EXPECT_FALSE(BattleResult::isShown());
    EXPECT_NE(tryFind<GuardPanel>(), nullptr);
    expectLordAsOnServer();
    wait(1.5);

    // Won: he pays and leaves, and the panel goes with the card.
    setGeneralLevel(60);
    const int silver = game().role->copper;
    tap("Button_fight");
    pick(3);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    fightToTheEnd();
    wait(1);
    EXPECT_TRUE(shows("帮派贡献"));
    screenshot("event_guard_won");
    expectLordAsOnServer();
    EXPECT_EQ(game().role->copper, silver + 4000);
    // 15 points stand for the one fight won. Neither the lost fight nor the one whose result was
    // refused has added to them.
    EXPECT_EQ(server().lord(kLord).contribution(), 15);
    dismissResult();
    EXPECT_EQ(tryFind<GuardPanel>(), nullptr);
    // Only the beaten bandit goes; the second stays, so the event is still open.
    waitUntil("the compound", [&] { return figureOf(1) == nullptr; });
    EXPECT_NE(figureOf(2), nullptr);

    // The last of them ends the event, and the compound is empty.
    server().edit(kLord, [&](Context& context) {
        // Index 1 is the second bandit. He is marked as beaten on the server alone, which makes
        // the third the last one left, although the client still shows both.
        localserver::stateOf(context.lord(), id).mutable_bandits(1)->set_beaten(true);
    });
    tap(*figureOf(3));
    waitForText("剩余时间：");
    tap("Button_fight");
    pick(3);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    fightToTheEnd();
    expectLordAsOnServer();
    dismissResult();
    // Beating the last bandit clears the remembered guard event, and with it go the figures, also
    // that of the second, whom the client never saw fall.
    waitUntil("the empty compound", [&] { return !game().guardEventId; });
    EXPECT_EQ(figureOf(2), nullptr);
    EXPECT_EQ(figureOf(3), nullptr);
    EXPECT_TRUE(game().role->findEventById(id)->hasEnded());
}

TEST_F(AdEventTest, ABanditFightStartedInTimeIsFoughtOutWhenTheEventEndsMeanwhile) {
    const localserver::World world = testkit::worldOf(server());
    testkit::putInGuild(server(), kLord, world.society().guilds(0).id(), localserver::kMember);
    push([](Context& context) { context.role().set_level(30); });
    waitForText("点击任意处继续");
    tapAt({640, 360});
    wait(0.5);
    addGenerals({1005, 1006});
    // At level 60 the fight is won, so the test can check the reward and not just that the result
    // is taken.
    setGeneralLevel(60);
    const int id = openEvent(EventType::kGuard);
    screens::shown().map->rotationPage(1);
    tap("Panel_building_1");
    waitForText(world.society().guilds(0).name());
    tap("Button_tab_2_unselect");
    waitUntil("the bandits", [&] { return tryFind<engine::Node>(fmt::format("guard_npc_{}", id * 10 + 1)); });
    tap(find<engine::Node>(fmt::format("guard_npc_{}", id * 10 + 1)));
    waitForText("剩余时间：");
    const int silver = game().role->copper;
    tap("Button_fight");
    pick(3);
    tap("Button_start");
    waitUntil("the fight", [] { return screens::shown().battleMain.get() != nullptr; });
    // The event's time runs out in the middle of the fight, and the hours move on twice.
    push([&](Context& context) {
        // The time is over before the hours move on, so the event counts as past when the result
        // is sent. The fight must survive this push, which the assertion after it checks.
        localserver::stateOf(context.lord(), id).set_closesat(context.now);
        for (int hour = 0; hour < 2; ++hour)
            localserver::moveEventsOn(context.lord(), context.realm.sky.period, context.now, context.dice);
    });
    ASSERT_NE(screens::shown().battleMain.get(), nullptr);
    fightToTheEnd();
    wait(1);
    EXPECT_TRUE(BattleResult::isShown());
    EXPECT_TRUE(shows("帮派贡献"));
    screenshot("event_guard_won_after_its_end");
    expectLordAsOnServer();
    // The reward is the same as for a fight won within the event's time: 4000 silver and 15 points
    // of contribution.
    EXPECT_EQ(game().role->copper, silver + 4000);
    EXPECT_EQ(server().lord(kLord).contribution(), 15);
    dismissResult();
    EXPECT_EQ(tryFind<GuardPanel>(), nullptr);
    EXPECT_EQ(screens::shown().battleMain.get(), nullptr);
}
}  // namespace
}  // namespace morvex
