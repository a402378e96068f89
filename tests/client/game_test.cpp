// The session's dealings with the screens, played against stand-ins for them.
#include "client/game.h"

#include <gmock/gmock.h>
#include <google/protobuf/text_format.h>

#include "client/base/cfg.h"
#include "client/base/globals.h"
#include "client/guide_anchors.h"
#include "client/lookups.h"
#include "client/native_entry.h"
#include "client/net/dispatcher.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/overlays.h"
#include "client/widgets/screen.h"
#include "engine/audio/audio.h"
#include "native/sdk_helper.h"
#include "proto/envelope.pb.h"
#include "proto/session.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

using engine::Node;

// Writes down what the session asks of it, in order, so that a test can compare the whole exchange
// as one string. refresh() notes the period the game holds at that moment: "refresh at 8" shows
// that the pushed period was stored before the HUD was told.
struct FakeHud : HudView {
    void refresh() override { calls += fmt::format("refresh at {}; ", game().period); }
    void showEventIcon(const AdEvent& event) override { calls += fmt::format("show {}; ", event.id); }
    void hideEventIcon(const AdEvent& event) override { calls += fmt::format("hide {}; ", event.id); }
    void createExchangeDialog(ExchangeKind) override {}
    void updateNewGeneral() override {}
    void updateStarUp(const General&, const General&) override {}
    bool isClosable() const override { return true; }
    void close() override { removeFromParent(); }
    std::string calls;
};

// Three bare nodes tagged 1 to 3 are the map's parts. part() dereferences whatever has the tag, so
// the number must be one of those three. Inherited members are reached through this->, because the
// base depends on the template parameter and its names would not be found without it.
template <class View>
struct FakeMap : View {
    FakeMap() {
        for (int number = 1; number <= 3; ++number) this->addChild(std::make_unique<Node>(), 0, number);
    }
    Node& part(int number) override { return *this->childByTag(number); }
    bool isClosable() const override { return true; }
    void close() override { this->removeFromParent(); }
};

struct FakeCity : FakeMap<CityMapView> {
    FakeCity() { mercyShopNpc = add<Node>(); }
    void refresh() override { ++refreshes; }
    void rotationPage(int) override {}
    int refreshes = 0;
};

struct FakeWorld : WorldMapView {
    void close() override { removeFromParent(); }
};

struct FakeLogin : LoginView {
    void gotoLogin() override { calls += "form; "; }
    void gotoFirstPlotScene() override { calls += "story; "; }
    void gotoSecondPlotScene() override {}
    void gotoQjLogin(const std::string& sid) override { calls += "qj " + sid + "; "; }
    void sdkLoginFail() override { calls += "fail; "; }
    std::string calls;
};

class GameTest : public testing::Test, public testkit::GameDriver {
protected:
    // The empty scene must be in place before the fakes are added, since they become its children.
    // They are then entered in screens::shown(), through which the session reaches them. Plain
    // scene() is the driver's own; the game's needs the qualified name.
    GameTest() : GameDriver({.channel = "web"}) {
        startUp();
        morvex::scene().replaceScene(std::make_shared<engine::Scene>());
        screens::shown().map = city = &scene().add<FakeCity>();
        screens::shown().hud = hud = &scene().add<FakeHud>();
    }

    /// `roleFields` is in the messages' text format.
    void push(const std::string& roleFields, const char* errorCode = "SUCCESS") {
        // Every body has period 8 and weather 3. The error code travels beside the body in the
        // envelope, so even a failed push carries a whole lord. The message goes through the
        // dispatcher, as one from the server would.
        protocol::ServerPushDataResponse body;
        ASSERT_TRUE(
            google::protobuf::TextFormat::ParseFromString("period: 8 weather: 3 roleData {" + roleFields + "}", &body));
        protocol::ClientMessage envelope;
        envelope.set_type("ServerPushData");
        envelope.set_errorcode(errorCode);
        envelope.set_body(body.SerializeAsString());
        dispatcher().dispatch(envelope);
    }

    // The type is written as a number, so that a kind unknown to the client, such as
    // EventType{99}, can be sent too. Here status 1 is an open event and 4 an ended one. Doubled
    // braces are fmt's escape for single ones.
    static std::string event(int id, EventType type, int status = 1, const char* position = "600,300") {
        return fmt::format(R"( adEvent {{ id: {} type: {} status: {} figure: 1049 position: "{}" }})", id,
                           static_cast<int>(type), status, position);
    }

    bool hasOpened(const std::string& screen) { return game().viewName == screen || log().find(screen) != log().npos; }

    FakeCity* city;
    FakeHud* hud;
};

using enum EventType;

TEST_F(GameTest, APushTellsTheHudOfEachEventThenBringsLordHourAndWeather) {
    // The failed push must leave no lord behind, although its body holds one. The next push
    // therefore counts as the first.
    push("level: 3", "SYSTEM_ERROR");
    EXPECT_FALSE(game().role || utils::isNight());

    push("level: 3" + event(7, kGuard) + event(8, kMysteryMerchant, 4) + event(9, EventType{99}));
    EXPECT_EQ(hud->calls, "show 7; show 8; hide 8; refresh at 8; ") << "an event of an unknown kind is skipped";
    EXPECT_EQ(city->refreshes, 1);
    EXPECT_EQ(game().weather, 3);
    EXPECT_EQ(game().guardEventId, 7);
    EXPECT_FALSE(city->mercyShopNpc->isVisible());

    // No guard event is named this time, so the remembered id 7 must go. The merchant is open now
    // and shows himself, and the empty generalsData entry must not reach the list of generals.
    push("level: 4 generalsData {}" + event(10, kMysteryMerchant));
    EXPECT_FALSE(game().guardEventId);
    EXPECT_TRUE(city->mercyShopNpc->isVisible());
    EXPECT_EQ(game().role->level, 4);
    EXPECT_EQ(game().level, 3) << "only the first lord seeds what the HUD has announced";
    EXPECT_TRUE(game().generalList.empty());

    // Map and HUD are gone, yet the push still holds an event that would be shown on them. The
    // lord has to come through all the same.
    scene().removeAllChildren();
    push("level: 5" + event(11, kBully));
    EXPECT_EQ(game().role->level, 5);
}

TEST_F(GameTest, EachEventHasOneFigureOnItsMapForAsLongAsItIsOpen) {
    // Both events arrive while neither area map is open, so there is no place yet to put their
    // figures.
    push(event(1, kBossAttack) + event(2, kTreasureCave));
    screens::shown().bzCity = scene().add<FakeMap<AreaMapView>>();
    screens::shown().lzCity = scene().add<FakeMap<AreaMapView>>();
    const std::tuple<EventType, Node*, int, const char*> kinds[] = {
        {kBully, &city->part(1), 7000, "BullyPanel"},
        {kGeneralForSale, &city->part(2), 7001, "MakeGeneralPanel"},
        {kBossAttack, &screens::shown().bzCity->part(1), 7002, "BossAttackPanel"},
        {kTreasureCave, &screens::shown().lzCity->part(3), 7003, "TreasureCavePanel"},
    };
    for (const auto& [type, host, tag, screen] : kinds) {
        SCOPED_TRACE(screen);
        const std::string open = event(1, type), ended = event(2, type, 4);
        // Pairs each push with the figures its map must hold afterwards. An unreadable position
        // gives none, the same event twice gives one, and a push without it takes the figure away.
        // Of two events of one kind the later decides: open then ended leaves 0, ended then open
        // leaves 1.
        const std::pair<std::string, size_t> pushes[] = {
            {event(1, type, 1, "nowhere"), 0}, {open, 1}, {open, 1}, {"", 0}, {open + ended, 0}, {ended + open, 1}};
        for (const auto& [events, figures] : pushes) {
            push(events);
            ASSERT_EQ(host->children().size(), figures) << events;
        }

        if (type == kTreasureCave) screenshot("event_portal");
        // A press that travels 61 units is a drag and must open nothing; a tap on the same spot
        // must.
        const engine::Vec2 middle = host->childByTag(tag)->worldBounds().center();
        drag(middle, middle + engine::Vec2{0, 61});
        EXPECT_FALSE(hasOpened(screen));
        tapAt(middle);
        EXPECT_TRUE(hasOpened(screen));
        // The panels are gathered before the first is closed, because closing changes the list of
        // children being walked. The references are weak, so a panel that went with another is
        // passed over.
        std::vector<engine::Weak<Screen>> panels;
        for (Node* child : scene().children()) {
            // The two areas stay open for the kinds that follow; only the event's own screen goes.
            if (auto* panel = dynamic_cast<Screen*>(child); panel && !dynamic_cast<AreaMapView*>(child))
                panels.emplace_back(panel);
        }
        for (const auto& panel : panels) {
            if (panel) panel->close();
        }
        Wait::close();
        step();
    }
}

TEST_F(GameTest, BackToHudClosesTheWorldMapAloneOrEverythingClosableOverTheCity) {
    const engine::Weak<Node> screen = scene().add<FakeMap<AreaMapView>>();
    const engine::Weak<Node> overlay = scene().add<Node>();
    screens::shown().worldMap = scene().add<FakeWorld>();
    game().isInBattle = true;
    game().backToHud();
    step();
    EXPECT_TRUE(screen && !screens::shown().worldMap);

    game().isInBattle = false;
    // Closing is not finished when backToHud() returns: the screen lives until the next step. The
    // plain node stays because it is no closable screen, while HUD and map stay although both call
    // themselves closable.
    game().backToHud();
    EXPECT_TRUE(screen);
    step();
    EXPECT_TRUE(!screen && overlay && screens::shown().hud && screens::shown().map);
    EXPECT_EQ(game().viewName, "HUDLayer");
}

TEST_F(GameTest, AControlIdNeverLeadsToAWidgetThatIsGone) {
    anchors().Btn_First_Camp = city->part(1);
    city->btnCamp = city->part(2);
    hud->Btn_tu_jian = city->part(3);
    EXPECT_EQ(findGuideWidgetByName("Button_100101"), &city->part(1));
    EXPECT_EQ(findGuideWidgetByName("Panel_building_11"), &city->part(2));
    EXPECT_EQ(findGuideWidgetByName("Btn_tu_jian"), &city->part(3));

    const engine::Weak<Node> first = scene();
    // Entering the log-in scene frees the old one, as the weak reference proves. What the anchors,
    // the map and the HUD held must then read as nothing, just like an unknown id or an empty one.
    morvex::scene().enterLoginScene();
    EXPECT_FALSE(first);
    for (const char* id : {"Button_100101", "Panel_building_11", "Btn_tu_jian", "guide_007", ""}) {
        EXPECT_EQ(findGuideWidgetByName(id), nullptr) << id;
    }
}

TEST_F(GameTest, TheNativeSideAndTheServerReachTheOneLogInScene) {
    const auto login = std::make_shared<FakeLogin>();
    morvex::scene().loginScene = login;
    morvex::scene().enterLoginScene();
    // Both requests are made before each button, yet each round leaves a single entry: 取消 gives
    // "fail", 登录 gives "qj newcomer". The "story" follows only once the new account has connected.
    for (const char* button : {"取消", "登录"}) {
        my::SdkHelper().goToLogin();
        qjLogin();
        step();
        type("InputBox_account", "newcomer");
        tapText(button);
    }
    connectAs("newcomer");
    wait(1);
    EXPECT_EQ(login->calls, "fail; qj newcomer; story; ");

    my::SdkHelper().goToLogout();
    step();
    tapText("确定");
    EXPECT_TRUE(engine::director().hasEnded());
}

TEST_F(GameTest, SoundComesBackOnlyAsFarAsTheLordWantsIt) {
    engine::Audio& audio = engine::director().audio();
    audio.playMusic("music/backGroundMusic/morning.ogg");
    // With no lord there are no wishes to go by, so openSound() leaves music and effects silent.
    // Afterwards each follows its own flag.
    closeSound();
    openSound();
    EXPECT_TRUE(!audio.isMusicPlaying() && audio.areEffectsPaused());

    push("isMusicOpen: true isSoundOpen: false");
    openSound();
    EXPECT_TRUE(audio.isMusicPlaying() && audio.areEffectsPaused());
}

TEST_F(GameTest, NamesAndExperienceComeFromTheTables) {
    const auto& kit = *cfg().kits.begin();
    const std::pair<int, std::string> names[] = {{2, "元宝"},    {6, "帮贡"},        {7, "积分"},
                                                 {1018, "赵云"}, {kit.id, kit.name}, {19999, ""}};
    for (const auto& [id, name] : names) EXPECT_EQ(utils::getItemName(id), name);

    General general;
    general.level = 20;
    // The need is read from the row of the next level: at level 20, twice the generalExp of row 21
    // makes 200, so the result is not cut off at 100. At level 75 it is 100, although exp is
    // unchanged.
    general.exp = cfg().exp.at(21).generalExp * 2;
    EXPECT_DOUBLE_EQ(utils::getExpPrencent(general), 200);
    general.level = 75;
    EXPECT_DOUBLE_EQ(utils::getExpPrencent(general), 100);
}

}  // namespace
}  // namespace morvex
