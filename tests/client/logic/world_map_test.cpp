/*
 * Drives the world map and its area maps against the local server: which areas open at which
 * level, what held counties pay, how challenges, events and posts are shown, and what a failed
 * report does. Each test starts with a lord of level 20 and usually enters the world from the
 * city, then an area from the world. State is set by editing the server's lord or scripting a
 * reply. It has to be in place before the screen that reads it opens, or be pushed to the client
 * afterwards.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/base/globals.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/gang/war/world_map_scene.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/color.h"
#include "client/widgets/overlays.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/events.h"
#include "proto/ad_event.pb.h"
#include "proto/gang_war.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

using localserver::Context;

constexpr int kCounty = 200204;

struct WorldMapTest : testing::Test, testkit::GameDriver {
    void SetUp() override {
        logInAs("lord");
        // Level 20 is enough for the areas 2002 and 2005. The notices that come up after the push
        // are cleared away, so that they do not catch the taps of the tests.
        server().edit("lord", [](Context& context) { context.role().set_level(20); });
        server().pushNow();
        wait(0.5);
        dismissNotices();
    }
    void dismissNotices() {
        // Clears one notice a round, by its button if it has one and then by a tap on the empty
        // corner. It stops after four rounds, so a notice that will not go cannot hang the test.
        for (int i = 0; i < 4 && (shows("确定") || shows("点击")); ++i) {
            if (shows("确定")) tapText("确定");
            tapAt(testkit::kEmptyCorner);
            wait(0.3);
        }
    }
    void enterWorld() {
        for (int swipe = 0; swipe < 2; ++swipe) drag({1000, 330}, {200, 330}, 0.6);
        wait(1.5);
        tap("Panel_building_12");
        waitForWidget("Button_area_2002");
        wait(0.5);
    }
    void enterArea(int areaId) {
        tap(fmt::format("Button_area_{}", areaId));
        waitForWidget("Button_income");
    }
    // The whole text has to match, and the first such label found is returned.
    engine::Label& labelWith(const std::string& text) {
        for (engine::Label* label : findAll<engine::Label>())
            if (label->text() == text) return *label;
        fail("no label reads " + text);
        throw;
    }
    const protocol::RoleData& stored() { return server().lord("lord").role(); }
    void expectBothSidesAgree() {
        const Role& role = *game().role;
        // The values are widened to 64 bits so that one array can hold them all. Both lists must
        // keep the same order, since they are compared place by place.
        EXPECT_THAT(
            (std::array<std::int64_t, 10>{role.level, role.exp, role.copper, role.gold, role.prestige, role.token,
                                          role.areaCityGold, role.areaCitySilver, role.areaCityExp,
                                          role.gangCityBattleCount}),
            testing::ElementsAre(stored().level(), stored().exp(), stored().copper(), stored().gold(),
                                 stored().prestige(), stored().token(), stored().areacitygold(),
                                 stored().areacitysilver(), stored().areacityexp(), stored().gangcitybattlecount()));
    }
};

TEST_F(WorldMapTest, OpensFromTheCityGatesItsAreasByLevelAndLeadsBackToANewCity) {
    enterWorld();
    EXPECT_EQ(game().viewName, "WorldMapLayer");
    // Being in the world counts as being in battle, and the city's map and hud are gone while the
    // world map is up.
    EXPECT_TRUE(game().isInBattle && screens::shown().worldMap && !screens::shown().map && !screens::shown().hud);
    // The lord's level is exactly 20, so the first range is open to him and the second is not.
    EXPECT_EQ(labelWith("等级：20 - 75").style().color, color::green);
    EXPECT_EQ(labelWith("等级：35 - 75").style().color, color::red);
    screenshot("war_world_map");

    tap("Button_area_2000");
    EXPECT_TRUE(shows("35级开放"));
    wait(1.2);

    tap("Label_post");
    waitForText("官职信息");
    screenshot("war_post_dialog");
    tapAt({640, 360});
    wait(0.6);
    EXPECT_FALSE(shows("官职信息"));

    tap("Button_help");
    waitForText("九州争霸");
    screenshot("war_help");
    tap("Button_help_close");
    wait(0.6);

    tap("Button_close");
    waitUntil("the city", [] { return screens::shown().map && screens::shown().hud; });
    EXPECT_FALSE(game().isInBattle || screens::shown().worldMap);
}

TEST_F(WorldMapTest, EachHeldCountyAddsTwoAndAHalfPercentToWhatEveryCountyPays) {
    // Three counties of the area, each of them producing a currency, and two of the day's five attacks made.
    std::map<int, int> expected;  // by currency
    std::vector<int> counties;
    // A county qualifies if its produce list has an entry for its own type and that entry is
    // silver, ingots or experience. The search stops adding at three, and the ASSERT below makes
    // sure that many were found.
    for (const auto& [id, city] : *cfg().getGangCitys(2002)) {
        const auto produce = std::ranges::find(city->adware, city->type, &tables::Award::id);
        const bool paysACurrency =
            produce != city->adware.end() &&
            (produce->id == tables::kSilver || produce->id == tables::kIngots || produce->id == tables::kExperience);
        if (localserver::isCounty(*city) && paysACurrency && counties.size() < 3) counties.push_back(id);
    }
    ASSERT_EQ(counties.size(), 3u);
    server().edit("lord", [&](Context& context) {
        context.role().set_gangcitybattlecount(2);
        // The counties were taken two payout periods and one minute ago, so two payouts are due
        // and the extra minute keeps the moment clear of the boundary. This loop runs before the
        // next one, so that the tax is worked out with all three already held.
        for (const int id : counties)
            localserver::takeCounty(context.world(), id, context.role().roleid(),
                                    context.now - 2 * localserver::kPayoutPeriod - localserver::kMinute);
        for (const int id : counties) {
            const tables::CityRow& county = cfg().city.at(id);
            const tables::Award& produce = *std::ranges::find(county.adware, county.type, &tables::Award::id);
            // Three counties add 7.5. With a tax of 10, for example, the rate would be 97.5, and a
            // produce of 200 would pay 195 a period, 390 for both. Rounding comes before doubling,
            // as each payout is rounded by itself, and += is needed because two counties may pay
            // the same currency.
            const double rate =
                100 + 2.5 * 3 - localserver::taxOf(context.cfg, context.view(), county, context.role().roleid());
            expected[produce.id] += 2 * static_cast<int>(std::lround(produce.amount * rate / 100));
        }
    });
    enterWorld();
    enterArea(2002);
    // Two of the five attacks were set as made above, which leaves three.
    EXPECT_TRUE(shows("掠夺次数：3/5"));
    // A lord without a post has post 0, for which the limit of the first post applies.
    EXPECT_TRUE(shows(fmt::format("占领城池：3/{}", cfg().positions.at(std::max(1, game().post)).city)));
    tap("Button_income");
    waitForText("征收");
    EXPECT_TRUE(shows("7.5%"));
    const Role& role = *game().role;
    // operator[] gives 0 for a currency that none of the three counties produces, which is then
    // what the lord must have.
    EXPECT_EQ(role.areaCitySilver, expected[tables::kSilver]);
    EXPECT_EQ(role.areaCityGold, expected[tables::kIngots]);
    EXPECT_EQ(role.areaCityExp, expected[tables::kExperience]);
    expectBothSidesAgree();
}

TEST_F(WorldMapTest, EachAreaOpensAtItsOwnLevel) {
    // 45 is the very level at which the areas 2004 and 2007 open, so the rows test the boundary as
    // well as both sides of it.
    server().edit("lord", [](Context& context) { context.role().set_level(45); });
    server().pushNow();
    wait(0.5);
    dismissNotices();
    enterWorld();
    struct Case {
        int area, level;
    };
    for (const Case& row : {Case{2000, 35}, Case{2001, 60}, Case{2002, 20}, Case{2003, 55}, Case{2004, 45},
                            Case{2005, 20}, Case{2006, 35}, Case{2007, 45}, Case{2008, 55}}) {
        SCOPED_TRACE(row.area);
        EXPECT_EQ(labelWith(fmt::format("等级：{} - 75", row.level)).style().color,
                  row.level <= 45 ? color::green : color::red);
    }
    // A closed area names its own level; one open at the lord's very level opens.
    for (const auto& [area, tip] : {std::pair{2001, "60级开放"}, {2003, "55级开放"}}) {
        tap(fmt::format("Button_area_{}", area));
        EXPECT_TRUE(shows(tip)) << area;
        wait(1.2);
    }
    enterArea(2004);
}

TEST_F(WorldMapTest, AChallengeCountsDownInWholeSecondsAndHides) {
    protocol::GangWorldInfoResponse report;
    protocol::WorldAreaData& area = *report.add_worldinfo();
    area.set_areaid(2005);
    // In milliseconds: two hours and 0.4 seconds. The label must read 02:00:00 when enterWorld()
    // returns and 01:59:59 one second later.
    area.set_challengelefttime(7'200'400);
    area.set_challengename("青龙帮");
    protocol::WorldAreaData& owned = *report.add_worldinfo();
    owned.set_areaid(2002);
    owned.set_ownerid(7);
    owned.set_ownername("白虎堂");
    // One second. By the last check three seconds have passed, half of one in enterWorld() and 2.5
    // in the waits below, so this countdown has run out.
    owned.set_challengelefttime(1'000);
    owned.set_challengename("玄武会");
    // Scripted before the world is entered, because the map asks for this report as it opens.
    server().script("GangWorldInfo", {.body = report.SerializeAsString()});
    enterWorld();
    EXPECT_TRUE(shows("正在挑战帮派：青龙帮"));
    EXPECT_TRUE(shows("占领帮派：白虎堂"));
    EXPECT_TRUE(shows("剩余时间：02:00:00"));
    wait(1);
    EXPECT_TRUE(shows("剩余时间：01:59:59"));
    wait(1.5);
    EXPECT_FALSE(shows("剩余时间：00:01"));
}

TEST_F(WorldMapTest, AnAreaMapDragsWithinItsEdgesShowsItsCitiesAndCollectsIncome) {
    // Two payout periods and a minute have gone by since the county was taken, so income is
    // waiting when the area map opens.
    server().edit("lord", [](Context& context) {
        localserver::takeCounty(context.world(), kCounty, context.role().roleid(),
                                context.now - 2 * localserver::kPayoutPeriod - localserver::kMinute);
    });
    enterWorld();
    enterArea(2002);
    EXPECT_TRUE(screens::shown().bzCity);
    EXPECT_TRUE(shows("掠夺次数：5/5"));
    EXPECT_TRUE(shows("占领城池：1/1"));
    EXPECT_TRUE(shows(fmt::format("战功：{}", game().role->prestige)));
    screenshot("war_area_map");
    // A tap on the land stays with the area map: the world map's area under it does not answer.
    tapAt(find("Button_area_2000").worldBounds().center());
    wait(0.2);
    EXPECT_FALSE(shows("35级开放"));
    EXPECT_TRUE(screens::shown().bzCity);

    // The first city tapped is the county held by the lord, the second belongs to nobody. The
    // strip has to change its owner from one tap to the next.
    tap("Button_4");
    wait(0.5);
    EXPECT_TRUE(shows("所属势力") && shows("可掠夺资源") && shows("榆次县"));
    EXPECT_EQ(find<engine::Label>("Label_owner").text(), "lord");
    tap("Button_5");
    wait(0.5);
    EXPECT_EQ(find<engine::Label>("Label_owner").text(), "无");
    screenshot("war_area_strip");

    // The same long drag twice, so that the second one pushes against the edge of the map.
    drag({1000, 200}, {100, 650}, 0.5);
    drag({1000, 200}, {100, 650}, 0.5);
    wait(0.3);
    screenshot("war_area_dragged");

    expectBothSidesAgree();
    // Copied, because collecting sets the counters back to 0.
    const Role before = *game().role;
    // Without income waiting, the wait for the emptied counters below would end at once and prove
    // nothing.
    EXPECT_GT(before.areaCitySilver + before.areaCityExp + before.areaCityGold, 0);
    tap("Button_income");
    waitForText("征收");
    EXPECT_TRUE(shows("5%") || shows("2.5%"));
    screenshot("war_income");
    tap("Button_collect");
    waitUntil("the income", [] { return game().role->areaCitySilver == 0 && game().role->areaCityExp == 0; });
    EXPECT_GE(game().role->copper, before.copper + before.areaCitySilver);
    expectBothSidesAgree();
    // The first tap closes the income dialog, the second the area map beneath it.
    tap("Button_close");
    wait(0.5);
    tap("Button_close");
    wait(0.5);
    EXPECT_FALSE(screens::shown().bzCity);
}

TEST_F(WorldMapTest, TheCavesPortalStandsOnItsAreaAndTheBossOnHisAndTheirTapsOpenThem) {
    // The event is opened on the server and pushed at once, so an area map that is already on
    // screen has to place it by itself.
    const auto openEvent = [this](tables::EventType type) {
        server().edit("lord",
                      [type](Context& context) { localserver::openEvent(context.lord(), type, 1, context.now); });
        server().pushNow();
        wait(0.5);
    };
    enterWorld();
    enterArea(2005);
    openEvent(tables::EventType::kTreasureCave);
    openEvent(tables::EventType::kBossAttack);
    engine::Node* portal = screens::shown().lzCity->part(3).childByTag(TAG_EVENT_TREASURE_CAVE);
    ASSERT_NE(portal, nullptr);
    // The boss's event is open too, but he belongs to the other area and must not appear on this
    // one.
    EXPECT_EQ(screens::shown().lzCity->part(1).childByTag(TAG_EVENT_BOSS_ATTACK), nullptr);
    // Brings the portal into view before it is tapped.
    drag({1100, 400}, {200, 400}, 0.5);
    wait(0.3);
    screenshot("war_area_cave");
    tap(*portal->children().back());
    waitForText("剩余时间：");
    EXPECT_EQ(server().requestsOf<protocol::TreasureCaveUIRequest>().size(), 1u);
    tap("Button_close");
    wait(0.6);
    tap("Button_close");
    wait(0.5);
    EXPECT_FALSE(screens::shown().lzCity);
    // A later push finds no map to place the portal on.
    server().pushNow();
    wait(0.5);

    enterArea(2002);
    // Here the event was known before the area map was opened, so the boss has to be placed as the
    // map is built, without a new push.
    engine::Node* boss = screens::shown().bzCity->part(1).childByTag(TAG_EVENT_BOSS_ATTACK);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(screens::shown().bzCity->part(3).childByTag(TAG_EVENT_TREASURE_CAVE), nullptr);
    screenshot("war_area_boss");
    tap(*boss);
    wait(0.5);
    // The registry opens the boss's panel, or says that it is still to come.
    EXPECT_TRUE(log().find("BossAttackPanel") != std::string::npos || game().viewName == "BossAttackPanel");
}

TEST_F(WorldMapTest, EveryAreaOpensAtTheTopLevelWithItsNameAndEveryCityOnItsSlot) {
    // The highest opening level of an area is 60, so 75 opens them all.
    server().edit("lord", [](Context& context) { context.role().set_level(75); });
    server().pushNow();
    wait(0.5);
    dismissNotices();
    enterWorld();
    for (const auto& [areaId, cities] : cfg().getGangAreas()) {
        enterArea(areaId);
        // Each city carries its area's name, so the first one of the area serves.
        EXPECT_TRUE(shows(cities.begin()->second->areaName)) << areaId;
        for (const auto& [cityId, city] : cities) {
            // Compares the full text of each label, so that a city's name inside a longer text
            // does not count.
            EXPECT_TRUE(std::ranges::any_of(findAll<engine::Label>(), [&](engine::Label* label) {
                return label->text() == city->cityName;
            })) << cityId;
        }
        screenshot(fmt::format("war_area_{}", areaId));
        drag({1000, 200}, {100, 650}, 0.5);
        drag({1000, 200}, {100, 650}, 0.5);
        wait(0.3);
        screenshot(fmt::format("war_area_{}_south", areaId));
        tap("Button_close");
        wait(0.5);
    }
}

TEST_F(WorldMapTest, AFirstReportRefusedOrUnreadableClosesTheAreaMapAndSaysWhy) {
    enterWorld();
    struct Case {
        localserver::Script failure;
        std::string said;
    };
    // A general error, one with its own message, and sixteen bytes that do not decode, which must
    // be reported like the general error.
    const Case cases[] = {{{.errorCode = "SYSTEM_ERROR"}, "服务器端异常"},
                          {{.errorCode = "GANG_NO_JOINING"}, ErrorCode("GANG_NO_JOINING")},
                          {{.body = std::string(16, '\xff')}, "服务器端异常"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.said);
        // Each script answers one request, so the same area can be tapped again for the next row.
        server().script("GangAreaInfo", row.failure);
        tap("Button_area_2005");
        wait(0.6);
        // Neither the area map nor the waiting overlay may stay behind, or the next tap would not
        // reach the world map.
        EXPECT_FALSE(screens::shown().lzCity || Wait::isShown());
        EXPECT_TRUE(shows(row.said));
        if (row.said != "服务器端异常") screenshot("world_area_refused");
        EXPECT_TRUE(screens::shown().worldMap);
        // Lets the message go, so that the next row does not find this one's.
        wait(2);
    }
}

TEST_F(WorldMapTest, ThePostDialogSkipsAPostThatTheTablesLack) {
    // Posts 2 and 3 are missing from the tables; the lord holds the first.
    Tables::current().positions.parse(R"({
        "1": {"name": "伍长", "require": 0, "award": "2,10", "city": 1, "shop": 3},
        "4": {"name": "屯长", "require": 200, "award": "2,40", "city": 2, "shop": 6},
        "5": {"name": "军侯", "require": 400, "award": "2,50", "city": 3, "shop": 6}})");
    // The world is entered after the tables are replaced, so the map reads the shortened list from
    // the start.
    enterWorld();
    EXPECT_EQ(find<engine::Label>("Label_post").text(), "伍长");
    tap("Label_post");
    wait(0.6);
    // The next post that the tables hold is the one ahead.
    EXPECT_TRUE(shows("屯长"));
    EXPECT_EQ(find<engine::Label>("Label_span").text(), "200");
    screenshot("world_post_gap");
    tapAt({640, 360});
    wait(0.6);

    // The bar counts the tokens won since the post held, against those between it and the next; at the top it is
    // full and both read the top's own.
    struct Case {
        int token;
        const char *post, *gained, *span;
        double percent;
    };
    // 150 tokens are 150 of the 200 between the posts at 0 and 200, or 75 percent. 250 are 50 past
    // 200, with another 200 to go from there to 400, or 25 percent. 450 are beyond the last post,
    // so both numbers read its 400 and the bar is full.
    for (const Case& row : {Case{150, "伍长", "150", "200", 75}, Case{250, "屯长", "50", "200", 25},
                            Case{450, "军侯", "400", "400", 100}}) {
        SCOPED_TRACE(row.token);
        server().edit("lord", [&](Context& context) { context.role().set_token(row.token); });
        server().pushNow();
        // The push has to arrive before refresh(), which would otherwise draw the label from the
        // old tokens.
        waitUntil("the tokens", [&] { return game().role->token == row.token; });
        find<WorldMapLayer>().refresh();
        EXPECT_EQ(find<engine::Label>("Label_post").text(), row.post);
        tap("Label_post");
        wait(0.6);
        EXPECT_EQ(find<engine::Label>("Label_gained").text(), row.gained);
        EXPECT_EQ(find<engine::Label>("Label_span").text(), row.span);
        EXPECT_DOUBLE_EQ(find<engine::LoadingBar>("LoadingBar_token").percent(), row.percent);
        tapAt({640, 360});
        wait(0.6);
    }
}

}  // namespace
}  // namespace morvex
