/*
 * Tests the ring of unique generals, from its plain rules up to whole fights against the local
 * server. Two tests check the favour bars, the gate and the ring's geometry without logging in.
 * The others log in as the ready-made veteran and go the player's way, whose order must be kept:
 * open the ring, turn a general to the front, open his dialog, pick a team, fight. They prepare
 * favour, stamina and ownership by editing the server's world, then check the outcome on the
 * server and on the client.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/recruit/general_wymj_panel.h"
#include "client/logic/recruit/unique_ring.h"
#include "client/logic/recruit/unique_rules.h"
#include "client/model/role.h"
#include "client/screens.h"
#include "client/widgets/dialog.h"
#include "client/widgets/overlays.h"
#include "engine/scene/input.h"
#include "engine/scene/progress_sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/unique_generals.h"
#include "localserver/rules/units.h"
#include "localserver/rules/veteran.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/recruit.pb.h"
#include "tests/support/fight_playing.h"
#include "tests/support/game_driver.h"
#include "tests/support/world_editing.h"

namespace morvex {
namespace {

using localserver::Context;
using namespace unique;

// The veteran's ring: no lord holds the first general, one of the world's lords the second, he himself the third.
constexpr int kUnheld = 1010;
constexpr int kHeld = 1013;
constexpr int kOwn = 1021;
constexpr engine::Vec2 kRingMiddle{640, 400};

TEST(UniqueRules, FavourBarsAndTheOrderOfTheGate) {
    struct Bars {
        int favour;
        std::array<double, 4> percents;
    };
    // The second bar reads 50 at a favour of 170, and the gift test below reads 5 at 125: one
    // percent a point, counted from 120. The first bar is already full at 110, so the points
    // between move neither bar. Favour beyond the last bar, as in the row of 900, leaves all four
    // at 100.
    for (const auto& [favour, percents] :
         {Bars{0, {0, 0, 0, 0}}, Bars{110, {100, 0, 0, 0}}, Bars{170, {100, 50, 0, 0}}, Bars{340, {100, 100, 100, 0}},
          Bars{440, {100, 100, 100, 100}}, Bars{900, {100, 100, 100, 100}}}) {
        for (std::size_t i = 0; i < kFavourLevels.size(); ++i)
            EXPECT_EQ(barPercent(kFavourLevels[i], favour), percents[i]) << favour << " bar " << i + 1;
    }
    struct Gate {
        int favour, stamina, master;
        Action action;
    };
    constexpr int kLord = 1000001;
    // The rows fix the order of the checks. Favour comes first: 119 is refused even with too
    // little stamina, or when the lord is the master himself. Stamina comes next, with 23 too
    // little and 24 enough. Only then does the master decide: the lord himself, another lord
    // (persuade) or 0 for nobody (challenge).
    for (const Gate& row : {Gate{119, 23, 0, Action::NeedFavour}, Gate{119, 100, kLord, Action::NeedFavour},
                            Gate{120, 23, kLord, Action::NeedStamina}, Gate{120, 24, kLord, Action::OwnMaster},
                            Gate{120, 24, 100'010, Action::Persuade}, Gate{440, 24, 0, Action::Challenge}}) {
        EXPECT_EQ(actionFor(row.favour, row.stamina, row.master, kLord), row.action)
            << row.favour << " " << row.stamina;
    }
    EXPECT_EQ(actionLabel(0), "挑战");
    EXPECT_EQ(actionLabel(100'010), "游说");
}

TEST(UniqueRingTest, ADragOfTwoFifthsOfATurnDrawsEachWidgetTwoFifthsOfTheWayToItsNextPlace) {
    struct Look {
        int widget;
        engine::Vec2 position;
        double scale;
        std::uint8_t brightness;
    };
    // 90 / 225 = 0.4 of the way. Widget 1 goes from (640, 30) towards (1030, 340): x = 640 + 0.4 *
    // 390 = 796 and y = 30 + 0.4 * 310 = 154. Its brightness falls by 0.08 * 255 = 20.4, from 255
    // to 235 when rounded. Widget 2 comes forward from a scale of 0.5, and 0.5 / 0.8 = 0.625. The
    // drag of 450 would be two turns, but the ring stops after one place.
    struct Case {
        double dx;
        std::vector<Look> looks;
    };
    // 90 points of a turn of 225. Widgets coming forward grow by 1 / (1 - 0.2) and brighten by 0.08, the others
    // shrink by 1 - 0.2 and dim by as much: rightwards places 2 to 5 come forward, leftwards 5 to 8.
    for (const auto& [dx, looks] : {Case{90,
                                         {{1, {796, 154}, 0.8, 235},
                                          {2, {406, 216}, 0.625, 224},
                                          {5, {601, 595.75}, 0.078125, 71},
                                          {6, {698.5, 588}, 0.1, 82}}},
                                    Case{-90,
                                         {{1, {484, 154}, 0.8, 235},
                                          {8, {874, 216}, 0.625, 224},
                                          {4, {581.5, 588}, 0.1, 82},
                                          {5, {679, 595.75}, 0.078125, 71}}},
                                    Case{450, {{2, {640, 30}, 1, 255}, {1, {1030, 340}, 0.5, 204}}}}) {
        // Each case gets a new ring, so that one drag does not start from where the last one
        // ended.
        engine::Node stage;
        UniqueRing ring(stage);
        ring.drag(dx);
        for (const Look& look : looks) {
            SCOPED_TRACE(testing::Message() << dx << ", widget " << look.widget);
            const engine::Node& widget = ring.widget(look.widget);
            EXPECT_NEAR(widget.position().x, look.position.x, 1e-9);
            EXPECT_NEAR(widget.position().y, look.position.y, 1e-9);
            EXPECT_NEAR(widget.scale().x, look.scale, 1e-9);
            EXPECT_EQ(widget.color().r, look.brightness);
        }
    }
}

struct UniqueGeneralsTest : testing::Test, testkit::GameDriver {
    // With timed pushes off, the comparisons made after a reply test what that reply brought to
    // the client.
    UniqueGeneralsTest() {
        logInAs(localserver::kVeteran);
        server().setTimedPushes(false);
    }

    const localserver::Lord& lord() { return server().lord(localserver::kVeteran); }

    void edit(const std::function<void(Context&)>& change) { server().edit(localserver::kVeteran, change); }
    void setFavour(int general, int favour) {
        edit([=](Context& context) { localserver::setFavour(*context.lord().mutable_recruit(), general, favour); });
    }

    /// The lord as both sides have him, after a reply that changed him.
    void expectLordAsOnServer() {
        // The sizes must match before the loop indexes the client's list. A failed ASSERT leaves
        // only this helper; the calling test runs on.
        const protocol::RoleData& role = lord().role();
        EXPECT_EQ(game().role->gold, role.gold());
        EXPECT_EQ(game().role->copper, role.copper());
        EXPECT_EQ(game().role->physical, role.physical());
        ASSERT_EQ(game().role->generals.size(), static_cast<std::size_t>(role.generalsdata_size()));
        for (int i = 0; i < role.generalsdata_size(); ++i)
            EXPECT_EQ(game().role->generals[i].cfgGeneralId, role.generalsdata(i).cfgid());
    }

    /// By the platform's button, as a player comes.
    void openRing() {
        screens::shown().map->rotationPage(3);
        tap("Panel_building_9");
        waitForWidget("Button_refresh");
        wait(0.5);
        tap(*anchors().Btn_WYMJ);
        // The panel alone is not enough: the waiting overlay has to be gone too before the test
        // reads the ring's generals or drags it.
        waitUntil("the ring", [this] { return tryFind<GeneralWYMJPanel>() && !Wait::isShown(); });
        wait(0.5);
    }
    GeneralWYMJPanel& panel() { return find<GeneralWYMJPanel>(); }
    engine::Widget& frontWidget() { return find<engine::Widget>(fmt::format("Panel_general_{}", panel().front())); }
    // front() counts the widgets from 1 and generals() counts from 0, hence the - 1. The entry's
    // id is a key of the dianJiangTai table, and the generalId found there is what kUnheld, kHeld
    // and kOwn are compared with.
    int frontGeneral() {
        const auto& entry = panel().generals().at(panel().front() - 1);
        return cfg().dianJiangTai.at(entry.id()).generalId;
    }
    // Each drag of 200 points to the left is more than half a turn of 225, so it moves the ring
    // exactly one place. With eight places, a general not found after nine drags is not on the
    // ring, and the test fails instead of turning for ever.
    void turnTo(int general) {
        for (int turns = 0; frontGeneral() != general; ++turns) {
            if (turns > 8) fail("the general is not on the ring");
            drag(kRingMiddle, kRingMiddle + engine::Vec2{-200, 0});
        }
    }

    // The general has to be at the front first, as a widget that is away from the front does not
    // offer its Button_befriend.
    void openInfo(int general) {
        turnTo(general);
        tap("Button_befriend");
        wait(0.6);
    }
    Dialog& info() { return find<Dialog>(); }

    // Needs the general's dialog to be open. It picks the given number of generals and returns
    // once the fight is on screen, so the request for the first round has been made by then.
    void startWith(std::size_t members) {
        tap("Button_recruit");
        waitForWidget("ScrollView_generals");
        wait(0.6);
        testkit::pickGenerals(*this, members);
        tap("Button_start");
        waitUntil(
            "the fight", [] { return screens::shown().battleMain.get() != nullptr; }, 20);
    }

    /// Gives the general to a weak lord of the world, so that a persuasion can be won.
    int giveToWeakLord(int general) {
        int masterId = 0;
        // The first pass takes the general out of every roster, so that he ends up with a single
        // master. std::ranges::remove moves the units that stay to the front and returns the
        // leftover tail, which erase then drops.
        testkit::editWorld(server(), [&](localserver::World& world) {
            for (localserver::Lord& other : *world.mutable_lords()) {
                auto& roster = *other.mutable_role()->mutable_generalsdata();
                const auto gone = std::ranges::remove(roster, general, &protocol::GeneralData::cfgid);
                roster.erase(gone.begin(), gone.end());
            }
            for (localserver::Lord& other : *world.mutable_lords()) {
                // Takes the first lord the server plays whose level is at most 15; once masterId
                // is set, the remaining lords are passed over. If none fits, the result stays 0.
                if (!localserver::isServerPlayed(other) || other.role().level() > 15 || masterId) continue;
                localserver::addUnit(cfg(), other, general);
                // One unit, the first of the roster, makes up the whole defence, whatever else the
                // lord owns.
                localserver::setDefenceTeam(cfg(), other, {tables::clampedInt(other.role().generalsdata(0).id())});
                masterId = other.role().roleid();
            }
        });
        return masterId;
    }
};

TEST_F(UniqueGeneralsTest, TheRingTurnsOnePlaceAtMostAndFollowsTheFinger) {
    openRing();
    EXPECT_EQ(game().viewName, "GeneralWYMJPanel");
    ASSERT_EQ(panel().generals().size(), 8u);
    EXPECT_EQ(frontGeneral(), kUnheld);
    screenshot("unique_ring");

    // Half way through a turn to the right, every widget stands between its place and the next.
    engine::Input& input = engine::director().input();
    // The touch is driven by hand here, because drag() would also lift the finger and the ring
    // could not be looked at half way.
    input.touchBegan(kRingMiddle);
    input.touchMoved(kRingMiddle + engine::Vec2{112, 0});
    step();
    const engine::Node& second = find("Panel_general_2");
    // 112 of 225 points is just under half a turn: growing from 0.5, the widget stands at about
    // 0.5 / (1 - 0.249), or 0.67.
    EXPECT_GT(second.scale().x, 0.5);
    EXPECT_LT(second.scale().x, 1);
    // The widget leaving the front hides its button for as long as the ring is being turned.
    EXPECT_FALSE(find<engine::Widget>("Panel_general_1").tryFind<engine::Widget>("Button_befriend")->isVisible());
    screenshot("unique_ring_turning");
    input.touchEnded(kRingMiddle + engine::Vec2{112, 0});
    step();
    EXPECT_EQ(panel().front(), 1);  // half a turn and no more snaps back

    struct Drag {
        double dx;
        int front;
    };
    // Each row starts where the one before ended. From place 1, 113 points are just over half of
    // 225 and turn to 2; 1000 points still turn only one place, to 3. The drags to the left go
    // back to 2 and 1, and the last one passes from 1 round to 8.
    for (const auto& [dx, front] : {Drag{113, 2}, Drag{1000, 3}, Drag{-113, 2}, Drag{-300, 1}, Drag{-120, 8}}) {
        drag(kRingMiddle, kRingMiddle + engine::Vec2{dx, 0});
        EXPECT_EQ(panel().front(), front) << dx;
    }
    auto& front = find<engine::Widget>("Panel_general_8");
    EXPECT_EQ(front.scale().x, 1);
    EXPECT_EQ(front.position(), (engine::Vec2{640, 30}));
    EXPECT_TRUE(front.tryFind<engine::Widget>("Button_befriend")->isVisible());
    screenshot("unique_ring_turned");

    tap("Button_platform");
    waitForWidget("Button_refresh");
    EXPECT_EQ(tryFind<GeneralWYMJPanel>(), nullptr);
    EXPECT_EQ(findScreen<GeneralWYMJPanel>(), nullptr);
}

TEST_F(UniqueGeneralsTest, GiftsRaiseTheFavourThatTheBarsAndTheGateGoBy) {
    // The favour is 10 short of the 120 that the gate asks for, and the stamina 1 short of 24. One
    // gift of 10 therefore moves the refusal from the first check to the second.
    setFavour(kUnheld, 110);
    edit([](Context& context) { context.role().set_physical(23); });
    openRing();
    openInfo(kUnheld);
    EXPECT_EQ(find<engine::Label>("Label_master").text(), "无");
    EXPECT_EQ(find<engine::Label>("Label_challenge").text(), "挑战");
    // Five stars: each growth of 2.1, 1.9 and 3.4 a level three times over.
    EXPECT_EQ(find<engine::Label>("Label_strGrow").text(), "6.3");
    EXPECT_EQ(find<engine::Label>("Label_agiGrow").text(), "5.7");
    EXPECT_EQ(find<engine::Label>("Label_intGrow").text(), "10.2");
    EXPECT_EQ(find<engine::ProgressSprite>("Bar_favour_1").percent(), 100);
    EXPECT_EQ(find<engine::ProgressSprite>("Bar_favour_2").percent(), 0);
    screenshot("unique_info");
    // Beside his name stands the badge of his own type, the one on his portrait.
    std::vector<std::string> badges;
    // Looks at the panel's direct children only, and the expectation below allows exactly one
    // image among them.
    for (const engine::Node* part : find<engine::Widget>("Panel_info").children()) {
        if (const auto* image = dynamic_cast<const engine::ImageView*>(part)) badges.push_back(image->image());
    }
    EXPECT_THAT(badges, testing::ElementsAre(fmt::format("icon/element/{}.png", cfg().general.at(kUnheld).type)));
    // With a general of type 1, a badge that always showed the first icon would pass unnoticed.
    EXPECT_NE(cfg().general.at(kUnheld).type, 1);

    // Short of favour and of stamina at once, the favour is what he hears of; nothing is asked of the server.
    tap("Button_recruit");
    EXPECT_TRUE(shows("好感度不足"));
    wait(2);
    // Taken as plain numbers before the gift. It costs 20 gold and adds 10 both to this lord's
    // favour and to the general's popularity in the world.
    const int gold = lord().role().gold();
    const int popularity = localserver::popularityOf(testkit::worldOf(server()), kUnheld);
    tap("Button_refresh_0");
    waitForText("好感度增加10");
    EXPECT_EQ(localserver::favourOf(lord().recruit(), kUnheld), 120);
    EXPECT_EQ(lord().role().gold(), gold - 20);
    EXPECT_EQ(localserver::popularityOf(testkit::worldOf(server()), kUnheld), popularity + 10);
    // The favour is now 120, the very start of the second bar, which therefore still reads 0.
    EXPECT_EQ(find<engine::ProgressSprite>("Bar_favour_2").percent(), 0);
    expectLordAsOnServer();
    wait(2);
    tap("Button_recruit");
    EXPECT_TRUE(shows("体力不足"));
    EXPECT_EQ(tryFind<UIFormation>(), nullptr);
    wait(2);
    // The other gift adds 5, so the favour becomes 125 and the second bar shows its first 5
    // percent.
    tap("Button_refresh");
    waitForText("好感度增加5");
    EXPECT_EQ(find<engine::ProgressSprite>("Bar_favour_2").percent(), 5);
    expectLordAsOnServer();

    // The dialog opened again shows the new favour; the server refuses what the lord cannot pay.
    wait(2);
    tapAt(testkit::kEmptyCorner);
    wait(0.6);
    EXPECT_EQ(tryFind<Dialog>(), nullptr);
    openInfo(kUnheld);
    EXPECT_EQ(find<engine::ProgressSprite>("Bar_favour_2").percent(), 5);
    tap("Image_favour_3");
    wait(0.5);
    EXPECT_TRUE(shows("3.挑战失败，好感度会略微降低。"));
    screenshot("unique_favour_help");
    tap("Panel_favourHelp");
    wait(0.5);
    EXPECT_FALSE(shows("3.挑战失败，好感度会略微降低。"));
    // 10 gold is less than the 20 the gift costs. The refusal must leave the favour at the 125
    // reached before.
    edit([](Context& context) { context.role().set_gold(10); });
    tap("Button_refresh_0");
    waitForText(ErrorCode("GOLD_NOT_ENOUGH"));
    EXPECT_EQ(localserver::favourOf(lord().recruit(), kUnheld), 125);
}

TEST_F(UniqueGeneralsTest, AChallengeIsLostOrWonRoundByRoundAndMakesTheLordTheMaster) {
    openRing();
    // A general of level 1, bare and of one star, loses to the guards, and the favour drops a little.
    const auto roster = lord().role().generalsdata();
    // The roster copied above is what the second fight gets back. All the generals are weakened,
    // not just one, so it does not matter which of them the picker chooses.
    edit([](Context& context) {
        for (auto& general : *context.role().mutable_generalsdata()) {
            general.set_level(1);
            general.set_star(1);
            for (int part = 1; part <= tables::kEquipParts; ++part) localserver::setEquipment(general, part, 0);
        }
    });
    const int stamina = lord().role().physical();
    openInfo(kUnheld);
    startWith(1);
    testkit::fightToTheEnd(*this);
    screenshot("unique_challenge_lost");
    // A lost first round ends the challenge, so no request for another round follows.
    EXPECT_EQ(server().requestsOf<protocol::ZMWYMJBattleRequest>().size(), 1u);
    EXPECT_EQ(localserver::favourOf(lord().recruit(), kUnheld), 190);
    // A lost challenge costs the full stamina of a fight.
    EXPECT_EQ(lord().role().physical(), stamina - localserver::kFightStamina);
    EXPECT_EQ(localserver::masterOf(testkit::worldOf(server()), kUnheld), nullptr);
    expectLordAsOnServer();
    testkit::dismissResult(*this);
    screenshot("unique_after_loss");
    EXPECT_EQ(screens::shown().battleMain.get(), nullptr);
    EXPECT_EQ(frontWidget().tryFind<engine::Label>("Label_master"), nullptr);

    // Puts the levels, stars and equipment back, so that the second challenge can be won.
    edit([&](Context& context) { *context.role().mutable_generalsdata() = roster; });
    openInfo(kUnheld);
    startWith(5);
    screenshot("unique_challenge");
    testkit::fightToTheEnd(*this);
    // The list covers the whole test: index 0 is the lost fight, 1 to 3 are the three rounds of
    // this one. The first round asks with battle id 0; the later two carry one common id, which
    // ties them to the same fight, and the last still sends the same fifth general.
    const auto starts = server().requestsOf<protocol::ZMWYMJBattleRequest>();
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[1].battleid(), 0);
    EXPECT_NE(starts[2].battleid(), 0);
    EXPECT_EQ(starts[3].battleid(), starts[2].battleid());
    EXPECT_EQ(starts[3].generalid5(), starts[1].generalid5());
    wait(1.5);
    screenshot("unique_challenge_won");
    EXPECT_TRUE(std::ranges::count(lord().role().generalsdata(), kUnheld, &protocol::GeneralData::cfgid));
    expectLordAsOnServer();
    // A tap on the general won carries on, as anywhere else on the card.
    wait(2.1);
    tapText(cfg().general.at(kUnheld).name);
    wait(0.6);
    tapText("确定");  // the new general's reveal
    wait(0.6);

    // Now his: the ring names him, and the general will not be tested.
    EXPECT_EQ(frontWidget().find<engine::Label>("Label_master").text(), game().role->name);
    tap("Button_befriend");
    wait(0.6);
    EXPECT_EQ(find<engine::Label>("Label_challenge").text(), "游说");
    tap("Button_recruit");
    EXPECT_TRUE(shows("主公，我的忠心天地可鉴，就不用试探了吧。"));
    // The general's answer also closes the dialog, without another tap.
    wait(0.6);
    EXPECT_EQ(tryFind<engine::Label>("Label_challenge"), nullptr);
}

TEST_F(UniqueGeneralsTest, APersuasionTakesTheGeneralFromHisMaster) {
    // Done before the ring is opened, so that the dialog already shows the new master.
    const int masterId = giveToWeakLord(kHeld);
    const std::string masterName = localserver::roleOf(testkit::worldOf(server()), masterId).role().name();
    openRing();
    openInfo(kHeld);
    EXPECT_EQ(find<engine::Label>("Label_master").text(), masterName);
    EXPECT_EQ(find<engine::Label>("Label_challenge").text(), "游说");
    tap("Button_view");
    waitUntil("his profile", [&] { return shows(masterName) && !Wait::isShown(); });
    screenshot("unique_master_profile");
    // The button is looked up inside the profile screen, since other panels use the name
    // Button_close as well.
    tap(find<Screen>().find<engine::Widget>("Button_close"));
    wait(0.5);

    startWith(3);
    EXPECT_EQ(tryFind<engine::Label>("Label_challenge"), nullptr);  // the dialog closed before the picker opened
    const auto starts = server().requestsOf<protocol::ZMWYMJFanJianRequest>();
    // Three generals were picked, so the fourth and fifth places of the request are sent as 0.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].generalid4(), 0);
    EXPECT_EQ(starts[0].generalid5(), 0);
    EXPECT_EQ(find<Battle>().type, BattleConfig::BATTLE_TYPE_PVP);
    testkit::fightToTheEnd(*this);
    wait(1.5);
    screenshot("unique_persuasion_won");
    // The server has already changed the master while the result is still on screen; the ring's
    // own entry is checked after the result is dismissed.
    EXPECT_EQ(localserver::masterOf(testkit::worldOf(server()), kHeld)->role().roleid(), lord().role().roleid());
    expectLordAsOnServer();
    testkit::dismissResult(*this);
    const auto* entry = &panel().generals().at(panel().front() - 1);
    EXPECT_EQ(entry->master().roleid(), game().role->id);
}

TEST_F(UniqueGeneralsTest, ARefusalAfterAFightShowsItsErrorAndClosesTheFight) {
    // Plays on until the text shows. The condition also checks, each time it is asked, that no
    // result card has appeared, so a card shown for a moment before the refusal fails the test
    // too.
    const auto playUntil = [this](const std::string& text) {
        testkit::playFight(*this, [&] {
            EXPECT_FALSE(BattleResult::isShown());
            return shows(text);
        });
    };
    openRing();
    openInfo(kUnheld);
    // startWith() returns with the first round under way, so the refusal scripted after it meets
    // the request for the second round.
    startWith(5);
    // The first round is won, and its next one refused.
    server().script("ZMWYMJBattle", {.errorCode = "PHYSICAL_NOT_ENOUGH"});
    playUntil(ErrorCode("PHYSICAL_NOT_ENOUGH"));
    wait(1);
    EXPECT_EQ(screens::shown().battleMain.get(), nullptr);
    EXPECT_FALSE(BattleResult::isShown());
    EXPECT_NE(tryFind<GeneralWYMJPanel>(), nullptr);
    expectLordAsOnServer();

    giveToWeakLord(kHeld);
    // The ring is left and opened again, so that it is built after the general has changed hands.
    tap("Button_back_0");
    openRing();
    openInfo(kHeld);
    startWith(5);
    // Only the reply to the result is refused: the persuasion starts normally and is fought out
    // first.
    server().script("ZMWYMJFanJianResult", {.errorCode = "GENERAL_SOLUTION_COUNT_FULL"});
    playUntil(ErrorCode("GENERAL_SOLUTION_COUNT_FULL"));
    wait(1);
    EXPECT_EQ(screens::shown().battleMain.get(), nullptr);
    EXPECT_FALSE(BattleResult::isShown());
    // The refused result must leave the general with the master he had.
    EXPECT_NE(localserver::masterOf(testkit::worldOf(server()), kHeld)->role().roleid(), lord().role().roleid());
}

}  // namespace
}  // namespace morvex
