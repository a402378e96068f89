/*
 * Plays the game through its own taps, round after round, and checks that live nodes, armed timers
 * and reply handlers are as many at the end as after the first round. Each test logs in once, then
 * hands a round to `expectNoGrowth`, directly or through `visitEach` or `twentyFights`. A fight
 * round resets on the server what the last fight used up, opens a picker, fills it with
 * `startPicked`, ends the battle with `settle` and compares the client's lord with the server's. A
 * round has to end where the next one can begin, since a screen left open would be counted as
 * growth.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/base/globals.h"
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/logic/arena/challenge_formation.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/general_figure.h"
#include "client/logic/recruit/general_wymj_panel.h"
#include "client/logic/tips/tips.h"
#include "client/main/congratulation_panel.h"
#include "client/main/notice_dialogs.h"
#include "client/net/dispatcher.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/dialog.h"
#include "client/widgets/overlays.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "localserver/rules/events.h"
#include "localserver/rules/unique_generals.h"
#include "localserver/rules/veteran.h"
#include "localserver/world/society.h"
#include "proto/camp.pb.h"
#include "proto/recruit.pb.h"
#include "tests/support/campaign_driver.h"
#include "tests/support/lord_digest.h"
#include "tests/support/new_player.h"
#include "tests/support/screen_openings.h"
#include "tests/support/world_editing.h"

namespace morvex {
namespace {

using localserver::Context;

/// Of each kind, in a row.
constexpr int kFights = 20;

struct LeakTest : testing::Test, testkit::CampaignDriver {
    /// Live nodes, timers and reply handlers.
    std::array<size_t, 3> census() {
        // Time passes before the count, so that nodes and timers still on their way out at the end
        // of a round are not taken for growth.
        wait(2);
        return {size_t(engine::Node::liveCount()), engine::director().scheduler().armedCount(),
                dispatcher().handlerCount()};
    }

    /// The first round may leave what is made once in a run.
    void expectNoGrowth(int rounds, const std::function<void()>& round) {
        // This call comes on top of `rounds`: with 8, the round is played nine times and the count
        // is taken after the first and the ninth. The comparison is for equality, so a count that
        // falls fails as well as one that rises.
        round();
        const auto before = census();
        for (int i = 0; i < rounds; ++i) round();
        EXPECT_EQ(census(), before);
    }

    // With the timed pushes off, the server sends nothing at moments of its own that could change
    // the counts between two rounds. Tests that edit the lord behind the client's back call
    // `pushNow` themselves where he must hear of it.
    void enterCity() {
        logInAs(localserver::kVeteran);
        server().setTimedPushes(false);
    }
    // Starts from the city, where the building can be tapped. The campaign may open at a later
    // page, so this leafs back until the first stage's button is there.
    void openFirstStage() {
        tap("Panel_building_11");
        waitForReply();
        while (!tryFind("Button_100101")) tap("Button_previous");
        tap("Button_100101");
    }
    /// Closes the screens in front, by their close buttons where they have one, until the city is bare.
    void closeScreens() {
        // Each try closes one screen or waits for one that is fading, 0.4 seconds at a time, so
        // thirty tries cover about twelve seconds and a stack of several screens.
        for (int tries = 0; tries < 30; ++tries) {
            engine::Node* front = frontScreen();
            if (!front) return;
            // A dialog that fades out takes the taps until it has gone.
            if (const auto* dialog = dynamic_cast<const Dialog*>(front); dialog && dialog->isClosing()) {
                wait(0.4);
                continue;
            }
            engine::Widget* close = nullptr;
            // Screens further back may have a `Button_close` too. Only one inside the front screen
            // that can be seen and touched counts, and the first such is taken.
            for (engine::Widget* button : findAll<engine::Widget>("Button_close"))
                if (!close && button->isInside(*front) && button->isTouchEnabled() && button->isVisible())
                    close = button;
            // A screen without a usable close button is closed directly, so the loop gets on with
            // those as well.
            close ? tap(*close) : front->close();
            wait(0.4);
        }
        fail(frontScreen()->className() + " will not close");
    }
    engine::Node* frontScreen() {
        // Later children lie in front, so the walk goes from the last to the first. The HUD and
        // the map are the city itself and are passed over, which makes null the sign of a bare
        // city.
        const std::vector<engine::Node*> layers = engine::director().runningScene()->children();
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            engine::Node* node = *layer;
            if (node->isAlive() && node->isClosable() && node != screens::shown().hud.get() &&
                node != screens::shown().map.get())
                return node;
        }
        return nullptr;
    }
    /// Taps each tab of the screen in front once.
    void tapEveryTab() {
        engine::Node* front = frontScreen();
        if (!front) return;
        // The names are gathered before the first tap, and the widgets looked up again by name for
        // each one, because a tap may rebuild the screen and the pointers found earlier would not
        // outlast it.
        std::vector<std::string> tabs;
        for (engine::Widget* widget : findAll<engine::Widget>()) {
            const std::string& name = widget->name();
            // Unselected tabs carry one of two endings, as `Button_tab_2_unselect` does. The tab
            // that is already open is therefore not in the list unless its unselected widget is
            // there too.
            if ((name.ends_with("_unselect") || name.ends_with("_unselected")) && widget->isInside(*front))
                tabs.push_back(name);
        }
        for (const std::string& tab : tabs) {
            // Asked again for each tab, since the tap before may have brought another screen to
            // the front. A tab that is no longer inside the front screen, or is hidden by now, is
            // passed over without a failure.
            front = frontScreen();
            for (engine::Widget* widget : findAll<engine::Widget>(tab)) {
                if (front && widget->isInside(*front) && widget->isTouchEnabled() && widget->isVisible()) {
                    tap(*widget);
                    waitUntil("the tab", [] { return !Wait::isShown(); });
                    wait(1.2);
                    break;
                }
            }
        }
    }
    /// Opens each screen, taps each of its tabs and closes it, round after round.
    void visitEach(const std::vector<testkit::ScreenOpening>& screens) {
        // One round visits the whole list, and four rounds are played in all. The counts are
        // compared after the last screen, outside the trace, so a growth is reported for the list
        // as a whole, while a failure during a visit names its screen.
        expectNoGrowth(3, [&] {
            for (const testkit::ScreenOpening& screen : screens) {
                SCOPED_TRACE(screen.name);
                screen.open();
                waitUntil("the screen", [] { return !Wait::isShown(); });
                wait(0.6);
                tapEveryTab();
                closeScreens();
            }
        });
    }
    /// Only this event stands on the map, and the lord has the stamina to fight.
    int openOnlyEvent(tables::EventType type) {
        // Events are kept in two places, with the role and with the recruit data, and both are
        // emptied. Otherwise the events of earlier rounds would still be standing beside the new
        // one.
        edit([](Context& context) {
            context.role().clear_adevent();
            context.lord().mutable_recruit()->clear_events();
        });
        return openEvent(type);
    }
    int openEvent(tables::EventType type) { return testkit::openEvent(*this, localserver::kVeteran, type); }
    void edit(const std::function<void(Context&)>& change) { server().edit(localserver::kVeteran, change); }

    /// Fills the open picker up to `members` and taps its start button.
    void startPicked(size_t members) {
        waitForWidget("Button_start");
        wait(0.4);
        // A ring's picker has teams of its own; its team starts empty.
        const UIFormation* team = tryFind<UIFormation>();
        // Whichever picker is open, the reference serves below to tell its start button from
        // others. `find` is reached only when there is no `UIFormation`.
        const engine::Node& picker = team ? static_cast<const engine::Node&>(*team) : find<ChallengeFormation>();
        // Generals already in the team count towards `members`: with 3 wanted and 2 in place one
        // card is tapped, and with 3 or more in place none is.
        size_t picked = team ? team->getFormation().size() : 0;
        for (engine::Node* node : find("ScrollView_generals").children()) {
            // The cast is to a reference, so a child of the list that is no `GeneralFigure` throws
            // here instead of being skipped.
            auto& card = dynamic_cast<GeneralFigure&>(*node);
            if (picked < members && card.isTouchEnabled()) {
                tap(card);
                ++picked;
            }
        }
        // The screen behind may have a `Button_start` of its own, as the commandery's map does.
        // Tapping that one would not start the fight, so the button has to be inside the picker.
        for (auto* start : findAll<engine::Widget>("Button_start")) {
            if (start->isInside(picker)) return tap(*start);
        }
    }
    /// Strikes down one side, round after round, until the result card shows.
    void settle(bool win) {
        // The lord is on the attacking side, so a win strikes the defenders and a loss strikes his
        // own team.
        const auto loserSide = win ? BattleConfig::SIDE_DEFEND : BattleConfig::SIDE_ATTACK;
        for (int steps = 0; !BattleResult::isShown(); ++steps) {
            if (steps > 120 * 60) fail("the fight does not end");
            auto* battle = dynamic_cast<Battle*>(screens::shown().battleMain.get());
            // Blows are struck only while a round is being fought. In between, the loop merely
            // steps, which lets the battle bring on its next round or its result card.
            if (battle && battle->curPhase == BattleConfig::SCENE_FIGHT && !battle->isEnd) {
                // Both lists are copied, because a blow may take members out of the battle's own
                // lists while the loop is still going through them.
                const std::vector<BattleMember*> losers = battle->hero[loserSide];
                const std::vector<BattleMember*> winners = battle->hero[BattleConfig::opposite(loserSide)];
                if (!winners.empty())
                    for (BattleMember* unit : losers)
                        unit->onReDamage(*winners.front(), BattleConfig::DAMAGE_HOLY, 1e7);
            }
            step();
        }
    }
    /// The lord as both sides have him, after a reply that changed him.
    void expectLordAsOnServer() {
        const protocol::RoleData server = this->server().lord(localserver::kVeteran).role();
        const Role& role = *game().role;
        EXPECT_THAT(
            (std::array<std::int64_t, 5>{role.level, role.exp, role.physical, role.token, role.integral}),
            testing::ElementsAre(server.level(), server.exp(), server.physical(), server.token(), server.integral()));
        // The five numbers above fail with readable values; the digests then compare the lord more
        // broadly.
        EXPECT_EQ(testkit::digestOf(role), testkit::serverDigestOf(*this, localserver::kVeteran));
    }
    /// Twenty fights, each begun by `start` from the bare city, won and lost by turns, and its card tapped away.
    /// Without `fromTheCity` they start from the screen that the last one left.
    void twentyFights(const std::function<void()>& start, bool alwaysLost = false, bool fromTheCity = true) {
        // Lives outside the round, so it counts on from fight to fight: 0, 2, 4 and so on are won,
        // 1, 3, 5 and so on lost, ten of each in twenty. With `alwaysLost` it stays at zero.
        int fight = 0;
        // The first round is played before the baseline, so `kFights - 1` further ones make twenty
        // fights in all.
        expectNoGrowth(kFights - 1, [&] {
            start();
            waitUntil(
                "the fight", [] { return screens::shown().battleMain.get() != nullptr; }, 20);
            settle(!alwaysLost && fight++ % 2 == 0);
            dismissResult();
            waitUntil("the fight closed", [] { return !screens::shown().battleMain; });
            expectLordAsOnServer();
            if (!fromTheCity) return;
            closeScreens();
            // Closing a screen such as the world map builds the city anew. Both parts must be back
            // before the nodes are counted or the next round taps them.
            waitUntil(
                "the city", [] { return screens::shown().hud && screens::shown().map; }, 20);
        });
    }
    /// Turns the ring of the unique generals until the general stands in front, and opens his dialog.
    void openUnique(int general) {
        screens::openGeneralWYMJPanel();
        waitUntil("the ring", [this] { return tryFind<GeneralWYMJPanel>() && !Wait::isShown(); });
        wait(0.5);
        for (int turns = 0;; ++turns) {
            const GeneralWYMJPanel& ring = find<GeneralWYMJPanel>();
            // `front()` counts from one, so 1 stands for `generals()[0]`. The entry's id is a key
            // into the table, whose row names the general that is compared.
            if (cfg().dianJiangTai.at(ring.generals().at(ring.front() - 1).id()).generalId == general) break;
            // Nine drags are allowed, at turns 0 to 8; a general not in front after them ends the
            // test instead of turning the ring forever.
            if (turns > 8) fail("the general is not on the ring");
            drag({640, 400}, {440, 400});
        }
        tap("Button_befriend");
        wait(0.6);
        tap("Button_recruit");
        waitForWidget("ScrollView_generals");
        wait(0.6);
    }
    // Gives back what a round of the campaign uses up, so that the last round can do the same as
    // the first. Experience returns to zero lest it add up to a new level on the way.
    void refill() {
        server().edit(localserver::kVeteran, [](localserver::Context& context) {
            context.role().set_physical(100);
            context.role().set_exp(0);
            for (auto& record : *context.role().mutable_campdata()) record.set_leftcount(3);
        });
    }
};

TEST_F(LeakTest, ScreensOfTheCityLeaveNothingBehind) {
    enterCity();
    expectNoGrowth(8, [this] {
        refill();
        for (const char* button : {"Btn_more_copper", "Btn_more_strength"}) {
            tap(button);
            tap("Button_close");
        }
        for (const int item : {10001, 20111, 30000}) {
            Tips::createItem(item);
            tapAt({20, 360});
        }
        const General general = game().role->generals.front();
        notices::showLevelUp(9, 10);
        notices::showPostUp(2);
        notices::showStarUp(general, general);
        show<CongratulationPanel>(CongratulationPanel::Kind::NewGeneral, general);
        dismissNotices();
        openFirstStage();
        tap("Button_sweep");
        // The sweep's first line of results has to be out before the panel is closed, or the round
        // would leave before there was anything to clean up.
        waitForText("第1轮：");
        tap("Button_close");
        dismissNotices();
        tap("Button_100101");
        tap("Button_battle");
        // The three screens opened on the way to the fight lie one on another, and each tap closes
        // one of them.
        for (int screen = 0; screen < 3; ++screen) tap("Button_close");
        // The city is also entered anew in every round, so what a change of scene leaves behind is
        // counted too.
        morvex::scene().enterMainScene();
        waitUntil("the city", [] { return screens::shown().hud.get() != nullptr; });
    });
}

TEST_F(LeakTest, EveryScreenAndItsTabsLeaveNothingBehind) {
    enterCity();
    // The events are opened once, ahead of the rounds, and their ids used again in each.
    // `openEvent` serves here because `openOnlyEvent` would clear the ones opened before, and all
    // five must stand together.
    std::map<tables::EventType, int> events;
    for (const tables::EventType type :
         {tables::EventType::kBully, tables::EventType::kGeneralForSale, tables::EventType::kBossAttack,
          tables::EventType::kTreasureCave, tables::EventType::kGuard})
        events[type] = openEvent(type);
    dismissNotices();
    visitEach(testkit::screenOpenings(*this, [&](tables::EventType type) { return events.at(type); }));
    // The world map makes the city anew when it closes, which would hide what the city's screens left in it.
    visitEach(testkit::warOpenings(*this));
}

TEST_F(LeakTest, LogInScreensLeaveNothingBehind) {
    testkit::logInByTaps(*this, "pupil");
    expectNoGrowth(5, [this] {
        // Taken from the scene afresh in each round; a login view must exist whenever a round
        // begins.
        LoginView& login = *morvex::scene().loginScene;
        login.gotoFirstPlotScene();
        tapAt({640, 360});
        tapAt({640, 360});
        wait(3);
        login.gotoSecondPlotScene();
        tapAt({640, 360});
        tapAt({640, 360});
        wait(1);
        login.gotoLogin();
        wait(1);
        type("InputBox_account", "pupil");
        tapText("登录");
        waitForWidget("Button_4");
        tap("Panel_choose");
    });
}

TEST_F(LeakTest, TwentyFightsInARowLeaveNothingBehind) {
    enterCity();
    expectNoGrowth(7, [this] {
        refill();
        openFirstStage();
        setOut();
        waitForWidget("Button_pause");
        wait(0.5);
        // Pausing and resuming puts the pause screen into the round as well.
        tap("Button_pause");
        tap("Button_resume");
        fightToTheEnd();
        dismissResult();
        tap("Button_close");
    });
    // The stage is played eight times, and a run holds several battles. At three requests each
    // that gives 24, which passes; at two each it would be 16 and fail.
    EXPECT_GE(server().requestsOf<protocol::BattleRequest>().size(), 3u + 20u);
}

TEST_F(LeakTest, TwentyRankedArenaFightsLeaveNothingBehind) {
    enterCity();
    twentyFights([this] {
        // Used-up fights and the cooldown would otherwise stop the lord from challenging again in
        // the next round.
        edit([](Context& context) {
            context.lord().mutable_arena()->set_fightsused(0);
            context.lord().mutable_arena()->clear_cooldownends();
        });
        screens::openArenaPanel(screens::ArenaTab::Rank);
        waitUntil("the opponents", [this] { return shows("排名："); });
        tap(*findAll<engine::Button>("Button_challenge").front());
        startPicked(3);
    });
}

TEST_F(LeakTest, TwentyGauntletFightsLeaveNothingBehind) {
    enterCity();
    twentyFights(
        [this] {
            // Puts the gauntlet back to unplayed, with no run, no award waiting and no kills, so
            // that each round can draw its opponents afresh.
            edit([](Context& context) {
                auto& arena = *context.lord().mutable_arena();
                arena.clear_run();
                arena.set_challenged(false);
                arena.set_awardwaiting(false);
                arena.set_killcount(0);
            });
            screens::openArenaPanel(screens::ArenaTab::Ten);
            waitUntil("the opponents", [this] { return shows("LV"); });
            tap("Button_get");
            startPicked(5);
        },
        true);
}

TEST_F(LeakTest, TwentyRingFightsLeaveNothingBehind) {
    enterCity();
    twentyFights([this] {
        // One ring of one team, of one of the world's lords
        edit([](Context& context) {
            // The old rings go before the new one is set up, which leaves a single ring and so a
            // single choice for `Button_attack`.
            context.world().mutable_society()->clear_rings();
            context.role().set_copper(1'000'000);
            const localserver::Lord& owner = *localserver::serverLords(context.view()).front();
            localserver::setUpRing(context.world(), owner, {{tables::clampedInt(owner.role().generalsdata(0).id())}},
                                   100000, 5, context.now);
        });
        // The edit changed the lord on the server alone. The push and the short wait bring his new
        // copper to the client before the panel opens.
        server().pushNow();
        wait(0.5);
        screens::openArenaPanel(screens::ArenaTab::Challenge);
        waitUntil("the rings", [this] { return shows("奖池："); });
        tap("Button_attack");
        startPicked(3);
    });
}

TEST_F(LeakTest, TwentyFightsOfTheEventsLeaveNothingBehind) {
    enterCity();
    const int lordId = game().role->id;
    for (const tables::EventType type : {tables::EventType::kBully, tables::EventType::kBossAttack}) {
        SCOPED_TRACE(static_cast<int>(type));
        twentyFights([&] {
            // Each round gets a new event with an id of its own, so it does not matter whether the
            // last fight used the old one up.
            const int id = openOnlyEvent(type);
            dismissNotices();
            type == tables::EventType::kBully ? screens::openBullyPanel(id) : screens::openBossAttackPanel(id, lordId);
            waitForText("剩余时间：");
            tap("Button_fight");
            startPicked(1);
        });
    }
}

TEST_F(LeakTest, TwentyChallengesAndPersuasionsOfUniqueGeneralsLeaveNothingBehind) {
    enterCity();
    // No lord holds the first, and a won challenge makes him the lord's, whom he leaves before the next. One of the
    // world's lords holds the second; lost, the persuasion leaves him there.
    constexpr int kUnheld = 1010;
    for (const int general : {kUnheld, 1013}) {
        SCOPED_TRACE(general);
        twentyFights(
            [&] {
                edit([&](Context& context) {
                    context.role().set_physical(100);
                    // Count and favour are set back each time, so every attempt starts under the
                    // same conditions whatever the one before changed.
                    context.lord().mutable_recruit()->set_persuasioncount(0);
                    localserver::setFavour(*context.lord().mutable_recruit(), general, 440);
                    auto& roster = *context.role().mutable_generalsdata();
                    // `remove` only moves the kept generals forward and returns the leftover tail,
                    // which `erase` then cuts off. If the general is not in the roster the tail is
                    // empty and nothing changes.
                    const auto gone = std::ranges::remove(roster, kUnheld, &protocol::GeneralData::cfgid);
                    roster.erase(gone.begin(), gone.end());
                });
                server().pushNow();
                wait(0.5);
                openUnique(general);
                startPicked(3);
            },
            general != kUnheld);
    }
    // Each won challenge is fought round after round.
    EXPECT_GT(server().requestsOf<protocol::ZMWYMJBattleRequest>().size(), size_t(kFights));
}

TEST_F(LeakTest, TwentyFightsOfTheGuildsCompoundAndWarehouseLeaveNothingBehind) {
    enterCity();
    // A bandit of the guard event, in the compound's tab
    twentyFights([this] {
        const int id = openOnlyEvent(tables::EventType::kGuard);
        dismissNotices();
        screens::openGangPanel();
        waitForWidget("Button_tab_2_unselect");
        wait(0.5);
        tap("Button_tab_2_unselect");
        // The bandit's number is ten times the event's id plus one: event 7 would give
        // `guard_npc_71`. The name changes with each round's event and has to be built anew.
        const std::string bandit = fmt::format("guard_npc_{}", id * 10 + 1);
        waitUntil("the bandits", [&] { return tryFind<engine::Node>(bandit) != nullptr; });
        tap(bandit);
        waitForText("剩余时间：");
        tap("Button_fight");
        startPicked(3);
    });
    // A raid on the warehouse that a search finds
    twentyFights([this] {
        // Clears both the number of raids made and the target found last, so that the search below
        // starts from nothing.
        edit([](Context& context) {
            context.lord().mutable_guild()->set_raids(0);
            context.lord().mutable_guild()->clear_raid();
        });
        screens::openGangPanel();
        waitForWidget("Button_tab_2_unselect");
        wait(0.5);
        tap("Button_tab_2_unselect");
        tap("Button_warehouse");
        waitForWidget("Button_search");
        // The search button can be there while the waiting overlay still lies over it, so the tap
        // is held back until the overlay has gone.
        waitUntil("the warehouse", [] { return !Wait::isShown(); });
        wait(0.6);
        tap("Button_search");
        waitUntil(
            "the target", [&] { return tryFind<engine::Widget>("Panel_target") != nullptr; }, 10);
        tap("Button_rob");
        startPicked(3);
    });
}

TEST_F(LeakTest, TwentyFightsOfTheWarLeaveNothingBehind) {
    enterCity();
    // The counties are fought by one lord, the commanderies by a guild that has declared war, in the war hours.
    constexpr int kGateCounty = 200204;
    constexpr int kCommandery = 200202;
    edit([](Context& context) { context.realm.options.utcOffset = 8 * 60 * localserver::kMinute; });
    twentyFights([this] {
        edit([](Context& context) {
            context.role().set_token(100);
            context.role().set_gangcitybattlecount(0);
            context.role().set_copper(1'000'000);
            // A won fight may change who holds the county, so it is made ownerless and emptied of
            // garrisons before each attack.
            localserver::CityHold& hold = localserver::holdOf(context.world(), kGateCounty);
            hold.set_ownerid(0);
            hold.clear_garrisons();
        });
        server().pushNow();
        wait(0.5);
        testkit::openWarCity(*this, "Button_4");
        startPicked(5);
    });
    // Lost, the attacks on the commandery start again from its map, which the world map's scene keeps.
    edit([](Context& context) {
        // Prepared once and not in each round, since these attacks are all lost. The veteran's own
        // guild is entered as the challenger, with two hours from now to fight in, which must
        // outlast the twenty fights.
        localserver::CityHold& seat = localserver::holdOf(context.world(), kCommandery);
        seat.set_ownerid(0);
        seat.clear_garrisons();
        seat.set_challengerid(context.role().gangid());
        seat.set_challengeendsat(context.now + 120 * localserver::kMinute);
    });
    testkit::openWarCity(*this, "Button_2", false);
    twentyFights(
        [this] {
            tap("Button_start");
            startPicked(5);
        },
        true, false);
}

}  // namespace
}  // namespace morvex
