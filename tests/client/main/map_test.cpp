/*
 * Tests the city map: its buildings and their gates, panning, red marks, the travelling merchant,
 * day and night, weather and event figures. The tests alter the role on the client with pretend,
 * or the sky and the lord on the server with pushSky and push, and then read nodes of the scene.
 * The city can be left and entered again, which matters because some of its state is fixed when
 * the map is built. Much of the rest depends on time, so the waits sit just before or after a
 * change is due.
 */
#include <gmock/gmock.h>

#include "client/base/globals.h"
#include "client/screens.h"
#include "client/widgets/dialog.h"
#include "engine/audio/audio.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/scene/particle_system.h"
#include "engine/ui/label.h"
#include "tests/support/city_driver.h"

namespace morvex {
namespace {

using engine::director;
using testing::HasSubstr;

struct CityMapTest : testing::Test, testkit::CityDriver {
    CityMapTest() : CityDriver({.channel = "web"}) {}

    double landX() const { return find("land").position().x; }
    bool lanternsBurn() const { return find("land").childByTag(2)->isVisible(); }
    void shootPages(const std::string& name) {
        // Turns the map to each page before its picture, so the caller's view is left on page 3.
        for (const int page : {1, 2, 3}) {
            screens::shown().map->rotationPage(page);
            screenshot(fmt::format("city_{}_{}", name, page));
        }
    }
};

TEST_F(CityMapTest, BuildingsOpenTheirScreensOnlyBehindTheirGates) {
    struct Case {
        int page;
        const char *building, *screen, *refusal;
        // Does nothing by default, for buildings that stand open from the start; the rows with a
        // gate replace it.
        std::function<void(Role&, bool open)> prepare = [](Role&, bool) {};
    };
    // Gives the level just below the gate or exactly on it: for 15, a closed gate means 15 - 1 =
    // 14 and an open one 15.
    const auto level = [](int needed) { return [needed](Role& role, bool open) { role.level = needed - !open; }; };
    const Case cases[] = {
        {1, "Panel_building_7", "TaskPanel", nullptr},
        {3, "Panel_building_11", "CampList", nullptr},
        {3, "Panel_building_9", "GeneralRecruitPanel", nullptr},
        {1, "Panel_building_6", "SmithyPanel", "通关关卡四世三公可开启",
         [](Role& role, bool open) { role.campData.emplace_back().id = open ? 100109 : 100108; }},
        {2, "Panel_building_8", "ShopPanel", "15级开放", level(15)},
        {2, "Panel_building_4", "ShopPanel", "神秘商人暂未出现",
         [](Role& role, bool open) { role.isShop3Open = open; }},
        {3, "Panel_building_10", "ArenaPanel", "10级开放", level(10)},
        {1, "Panel_building_1", "GangApplicationPanel", "25级开放", level(25)},
        {1, "Panel_building_1", "GangPanel", nullptr, [](Role& role, bool) { role.level = 25, role.gangId = 1; }},
    };
    // The role carries over from row to row. That is why the guild's application panel comes
    // before the row that gives the lord a guild, and why the last tap is on the guild's building,
    // as the check after the loop expects.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.screen);
        screens::shown().map->rotationPage(row.page);
        const engine::Rect bounds = find(row.building).worldBounds();
        // The building must lie wholly within the 1280 width of its page, or a tap could miss it.
        EXPECT_TRUE(bounds.origin.x >= 0 && bounds.origin.x + bounds.size.width <= 1280);
        if (row.refusal) {
            pretend([&](Role& role) { row.prepare(role, false); });
            EXPECT_FALSE(opens(row.screen, [&] {
                tap(row.building);
                EXPECT_TRUE(shows(row.refusal));
            }));
        }
        pretend([&](Role& role) { row.prepare(role, true); });
        EXPECT_TRUE(opens(row.screen, [&] { tap(row.building); }));
    }
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::GuildBuildingTapped);
}

TEST_F(CityMapTest, LeavingForTheWorldMapEndsTheCityAndKeepsThePublicSheets) {
    pretend([](Role& role) { role.level = 19; });
    tap("Panel_building_12");
    EXPECT_TRUE(shows("20级开放"));
    wait(1.1);
    pretend([](Role& role) { role.level = 20; });
    EXPECT_TRUE(opens("WorldMapScene", [this] { tap("Panel_building_12"); }));
    // An empty scene takes the world map's place, so what remains loaded is not held by either of
    // the two.
    morvex::scene().replaceScene(std::make_shared<engine::Scene>());
    EXPECT_FALSE(screens::shown().map || screens::shown().hud);
    EXPECT_FALSE(director().spriteFrames().hasSheet("GUI/MAP_MA~10.plist"));
    EXPECT_TRUE(director().spriteFrames().hasSheet("GUI/UI_PUB~11.plist"));
}

TEST_F(CityMapTest, BackKeyAsksBeforeItQuits) {
    pressBack();
    EXPECT_TRUE(shows("是否退出游戏"));
    tapText("取消");
    wait(0.6);
    EXPECT_FALSE(director().hasEnded());
    pressBack();
    tapText("确定");
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(CityMapTest, DragsPanTheLandWithinItsEndsAndALongOneIsNoTap) {
    EXPECT_EQ(landX(), -1280);
    // The land already stands at its far end, -1280, so a drag further left must not move it.
    drag({600, 100}, {500, 100});
    EXPECT_EQ(landX(), -1280);

    // The limit between tap and drag: both distances pan the land, but a finger that moved 60
    // still taps the arena and gets its refusal, while 61 does not.
    for (const double distance : {60, 61}) {
        screens::shown().map->rotationPage(3);
        const engine::Vec2 arena = find("Panel_building_10").worldBounds().center();
        drag(arena, arena + engine::Vec2{distance, 0}, 1.0 / 60);
        EXPECT_EQ(landX(), -1280 + distance);
        EXPECT_EQ(find("sky").position().x, landX());
        EXPECT_EQ(shows("10级开放"), distance == 60);
        wait(1.1);
    }

    screens::shown().map->rotationPage(2);
    // There is no page 4, and the call leaves the map on page 2, where the land is at -479. The
    // drag of 479 would bring it to 0, the near end, and is therefore dropped.
    screens::shown().map->rotationPage(4);
    drag({200, 100}, {200 + 479, 100}, 1.0 / 60);
    EXPECT_EQ(landX(), -479) << "a move that reaches the end is dropped whole";
}

TEST_F(CityMapTest, RedMarksFollowTheLord) {
    const auto marks = [&] {
        return std::array{hasRedMark("Image_29"), hasRedMark("Image_26"), hasRedMark("Image_21")};
    };
    // At level 9 the arena is still locked, so canRank alone raises no mark; at level 10 it does.
    pretend(
        [](Role& role) { role.isPray = role.canRank = true, role.haveTask1 = role.haveTask2 = false, role.level = 9; });
    EXPECT_THAT(marks(), testing::Each(false));
    pretend([](Role& role) { role.isPray = false, role.haveTask2 = true, role.level = 10; });
    pretend([](Role&) {});
    // The guild's building, where the prayer waits, is still locked.
    EXPECT_EQ(marks(), (std::array{false, true, true}));
    pretend([](Role& role) { role.level = 25; });
    EXPECT_THAT(marks(), testing::Each(true));
}

TEST_F(CityMapTest, MerchantCountsDownAndARefreshStartsHimOver) {
    screens::shown().map->rotationPage(1);
    pretend([](Role& role) { role.isShop3Open = true, role.shop3Cooldown = 3; });
    EXPECT_TRUE(screens::shown().map->mercyShopNpc->isShown());
    wait(2);
    EXPECT_TRUE(shows("00:02"));
    // The countdown starts again at 3 instead of going on from 2. The label first shows the full 3
    // one second after the start, so it trails the clock by a second.
    screens::shown().map->refresh();
    for (const char* left : {"00:03", "00:02", "00:01"}) {
        wait(1);
        EXPECT_TRUE(shows(left));
    }
    wait(1);
    EXPECT_FALSE(shows("00:0"));
    EXPECT_TRUE(shows("神秘商人离开了"));
    wait(2);
    // Two countdowns were begun, by the change and by the refresh, but the merchant's leaving must
    // be announced by one dialog only.
    ASSERT_EQ(findAll<Dialog>().size(), 1u);
    EXPECT_EQ(find<Dialog>().zOrder(), ORDER_LOGIC_LAYER);
}

TEST(CityAtNight, OpensInTheNightsLightAtOnce) {
    testkit::GameDriver driver({.channel = "web"});
    // The sky is set before the log-in, so the map is built at night. The mask must be opaque at
    // once, without the half minute that a change of the hour takes in an open city.
    driver.server().setSky({.period = 7});
    driver.logInAs("夜行人");
    driver.waitUntil("the hour", [] { return game().periodKnown; });
    driver.wait(0.1);
    EXPECT_EQ(driver.find("nightMask").opacity(), 255);
    EXPECT_TRUE(driver.find("land").childByTag(2)->isVisible());
    EXPECT_TRUE(driver.shows("黑夜"));
    driver.screenshot("city_night_entered");
}

TEST_F(CityMapTest, NightFallsAndLiftsButTheLanternsKeepTheStateTheMapWasBuiltIn) {
    const engine::Audio& audio = director().audio();
    pushSky({.period = 7});
    wait(15);
    // The fade has not begun after 15 seconds and is complete after 30.1.
    EXPECT_EQ(find("nightMask").opacity(), 0);
    wait(15.1);
    EXPECT_EQ(find("nightMask").opacity(), 255);
    EXPECT_NEAR(find("moon").position().y, 760, 0.01);
    EXPECT_THAT(audio.music(), HasSubstr("night"));
    // Another push refreshes the city, and even that does not light the lanterns; only the map
    // built anew by enterCityAgain has them burning.
    push();
    EXPECT_FALSE(lanternsBurn());
    screenshot("city_dusk");

    enterCityAgain();
    EXPECT_TRUE(lanternsBurn());
    EXPECT_EQ(tryFind("cloud"), nullptr);
    pushSky({.period = 1});
    wait(30.1);
    EXPECT_EQ(find("nightMask").opacity(), 0);
    EXPECT_EQ(tryFind("moon"), nullptr);
    EXPECT_THAT(audio.music(), HasSubstr("morning"));
    // The reverse of the dusk: day has come, but this map was built at night and keeps its
    // lanterns lit.
    EXPECT_TRUE(lanternsBurn() && audio.isMusicPlaying());

    pretend([](Role& role) { role.isMusicOpen = role.isSoundOpen = false; });
    EXPECT_TRUE(!audio.isMusicPlaying() && audio.areEffectsPaused());
}

TEST_F(CityMapTest, ShowsEveryPageByDayAndByNight) {
    wait(1);
    shootPages("day");
    // Entering again after the push builds the map for the night, so the pictures have the
    // lanterns that a mere nightfall would leave dark.
    pushSky({.period = 10});
    enterCityAgain();
    wait(4);
    shootPages("night");
}

TEST_F(CityMapTest, WeatherBringsRainOrSnowAtTheNextRefresh) {
    const auto emitters = [&](const char* file) { return findAll<engine::ParticleSystem>(file).size(); };
    pushSky({.weather = 2});
    wait(1);
    EXPECT_EQ(emitters("home/rain.plist"), 2u);
    shootPages("rain");
    pushSky({.weather = 3});
    // Gives the rain time to go, so that the snow is counted without it.
    wait(5);
    EXPECT_EQ(emitters("home/snow.plist"), 2u);
    EXPECT_EQ(emitters(""), 2u);
    shootPages("snow");
    pushSky({.weather = 4});
    EXPECT_EQ(emitters(""), 0u);
}

TEST_F(CityMapTest, EventFiguresStandInTheStreetClearOfTheBuildings) {
    push([](localserver::Context& context) {
        for (const EventType type : {EventType::kMysteryMerchant, EventType::kBully, EventType::kGeneralForSale})
            localserver::openEvent(context.lord(), type, 1, context.now);
    });
    screens::shown().map->rotationPage(1);
    wait(1);
    screenshot("city_events");
    // The bully stands in part 1 of the map and the general for sale in part 2. No building shown
    // may cover the middle of either figure, as both would then claim the same tap.
    for (const auto& [part, tag] : {std::pair{1, TAG_EVENT_BULLY}, {2, TAG_EVENT_MAKE_GENERAL}}) {
        const engine::Vec2 middle = screens::shown().map->part(part).childByTag(tag)->worldBounds().center();
        for (const engine::Node* node : shownNodes())
            EXPECT_FALSE(node->name().starts_with("Panel_building") && node->hitTest(middle)) << node->name();
    }
}

}  // namespace
}  // namespace morvex
