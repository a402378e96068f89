/*
 * Tests the recruiting of generals by a game of hands on three levels: the pure wording and hand
 * rules, the server's handlers called directly through a router, and the whole client tapped
 * through its screens against a local server. The fixture opens the platform in its constructor,
 * so a test built on it starts with the generals already standing there. Server state is staged by
 * editing the lord's record, the screens are then tapped, and gold, silver, generals and bag are
 * compared between client and server. The last test instead follows the user guide, and fixes the
 * server's dice so that the first round is lost and the second won.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/guide/user_guide.h"
#include "client/logic/guide/user_guide_layer.h"
#include "client/logic/recruit/general_recruit_panel.h"
#include "client/logic/recruit/recruit_rules.h"
#include "client/model/role.h"
#include "client/screens.h"
#include "client/widgets/dialog.h"
#include "client/widgets/overlays.h"
#include "engine/animation/armature.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "localserver/handlers/handlers.h"
#include "localserver/local_server.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/platform.h"
#include "localserver/rules/refusal.h"
#include "proto/recruit.pb.h"
#include "tests/support/city_driver.h"
#include "tests/support/lord_digest.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tutorial.h"

namespace morvex {
namespace {

using namespace recruit;

// Deriving from the driver as well as from testing::Test lets the test bodies call tap, find and
// wait as their own members.
struct RecruitTest : testing::Test, testkit::CityDriver {
    RecruitTest() {
        screens::shown().map->rotationPage(3);
        openPlatform();
    }

    // Also called by a test that has closed the platform after editing the server's record, so
    // that a new panel shows the edited counts.
    void openPlatform() {
        screens::shown().map->rotationPage(3);
        tap("Panel_building_9");
        waitForWidget("Button_refresh");
        waitUntil("the platform", [] { return !Wait::isShown(); });
        // The platform stands at once, and its generals' figures come as their sheets are read.
        waitUntil("the generals' figures", [this] { return figuresOnThePlatform() == GeneralRecruitPanel::kSlots; });
    }

    // Counts the armatures that lie inside the recruit panel, leaving out any that stand
    // elsewhere. openPlatform polls it until one figure per slot is there, since a test that
    // measures or taps the generals needs them all.
    std::size_t figuresOnThePlatform() {
        const auto& platform = find<GeneralRecruitPanel>();
        return std::ranges::count_if(findAll<engine::Armature>(),
                                     [&](const engine::Armature* figure) { return figure->isInside(platform); });
    }

    const protocol::RoleData& serverRole() { return server().lord(kLord).role(); }

    // Bag items are compared by position, so the two sides must also agree on their order. The
    // ASSERT on the sizes keeps the loop from indexing past the client's bag, but it leaves this
    // helper alone: the calling test runs on.
    void expectLordAsOnServer() {
        const protocol::RoleData& role = serverRole();
        EXPECT_EQ(game().role->gold, role.gold());
        EXPECT_EQ(game().role->copper, role.copper());
        EXPECT_EQ(game().role->generals.size(), static_cast<std::size_t>(role.generalsdata_size()));
        ASSERT_EQ(game().role->bag.items.size(), static_cast<std::size_t>(role.bagdata().items_size()));
        for (int i = 0; i < role.bagdata().items_size(); ++i)
            EXPECT_EQ(game().role->bag.items[i].amount, role.bagdata().items(i).amount());
    }

    // A running total, so callers note it before a tap and wait for it to grow.
    std::size_t challenges() { return server().requestsOf<protocol::ZMBattleRequest>().size(); }

    /// Plays a hand and waits for the reveal to end, a draw playing again by itself. Whether it was won, once its tip
    /// has gone.
    bool playHand(int hand) {
        // Must be read before the tap, or a request already counted could not be told from the new
        // one.
        const std::size_t before = challenges();
        tap(fmt::format("Button_hand_{}", hand));
        waitUntil("the answer", [&] { return challenges() > before; });
        wait(1.2);
        // Zero requests before this hand means the first reveal of the test, so one picture is
        // taken however many rounds follow.
        if (before == 0) screenshot("recruit_reveal");
        // A draw shows neither tip, so the wait runs on through the replayed hands until one is
        // decided.
        waitUntil("the outcome", [&] { return shows("赢了，获得") || shows("输了，免费刷新次数+1"); });
        // Read while the tip still stands, as the wait below lets it go. Without that wait the
        // next call could take this round's tip for its own outcome.
        const bool won = shows("赢了，获得");
        wait(1.1);
        // A general himself is announced by the city.
        if (shows("确定")) {
            screenshot("recruit_general_won");
            tapText("确定");
            wait(0.6);
        }
        return won;
    }

    // The values replace what the lord had, so an argument left out sets silver or VIP back to 0.
    void setGold(int gold, int silver = 0, int vip = 0) {
        server().edit(kLord, [=](localserver::Context& context) {
            context.role().set_gold(gold);
            context.role().set_copper(silver);
            context.role().set_vip(vip);
        });
    }
};

// Covers the plain functions alone, with neither a server nor a screen.
TEST(RecruitRules, CountersPricesAndHands) {
    struct Count {
        int count;
        const char* cost;
    };
    // The argument is the number of challenges already played, so 0 prices the first one. Counts 8
    // and 20 both give 150, which shows that the price stops climbing.
    for (const auto& [played, cost] : {Count{0, "免费"}, Count{1, "10000银两"}, Count{2, "10元宝"}, Count{3, "20元宝"},
                                       Count{7, "100元宝"}, Count{8, "150元宝"}, Count{20, "150元宝"}})
        EXPECT_EQ(costText(played), std::string("猜拳消耗：") + cost) << played;
    // The VIP level comes first and the challenges played second: VIP 1 allows 5, and 5 - 2 leaves
    // 3. At VIP 10 the text says unlimited, whatever was played.
    EXPECT_EQ(challengesLeftText(1, 2), "今日剩余猜拳次数：3/5");
    EXPECT_EQ(challengesLeftText(9, 0), "今日剩余猜拳次数：9/9");
    EXPECT_EQ(challengesLeftText(10, 4), "今日剩余猜拳次数：无限");
    // The result is seen from the player's side, so asking with kWin gives the hand that his own
    // beats, and asking that hand with kLose must lead back to his own. A result that is neither,
    // such as 3 or 0, gives the same hand, as in a draw.
    for (const Hand own : {kRock, kScissors, kPaper}) {
        const Hand beaten = opponentHand(own, kWin);
        EXPECT_EQ(opponentHand(beaten, kLose), own);
        EXPECT_NE(beaten, own);
        EXPECT_EQ(opponentHand(own, 3), own);
        EXPECT_EQ(opponentHand(own, 0), own);
    }
    // The loop above would hold as well for a cycle running the other way round, so these three
    // fix its direction.
    EXPECT_EQ(opponentHand(kRock, kWin), kScissors);
    EXPECT_EQ(opponentHand(kScissors, kWin), kPaper);
    EXPECT_EQ(opponentHand(kPaper, kWin), kRock);
}

/// The day's refreshes and challenges are counted apart, so that a price that read the other count would be off.
TEST(RecruitRules, ARefreshIsPricedByTheRefreshesAChallengeByTheChallengesAndALostOneGivesAFreeRefresh) {
    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    localserver::LocalServer server{cfg, testkit::serverOptions(folder.path())};
    localserver::Router router;
    // The whole test runs inside one edit, so the requests act on the same context and `share`
    // shows their effect at once.
    server.game.edit("player", [&](localserver::Context& context) {
        localserver::kRecruit.addHandlers(router);
        localserver::Lord& lord = localserver::addLord(cfg, context.world(), "player", "player", 1018, context.now);
        // Looks the handler up by the request's type and returns the filled response. The response
        // argument is there to name its type and arrives empty. A refusal leaves the handler as an
        // exception, which the limit check at the end relies on.
        const auto ask = [&]<class Response>(const google::protobuf::Message& request, Response response) {
            router.find(localserver::typeOf(request))->handle(context, request, response);
            return response;
        };
        lord.mutable_role()->set_vip(3);
        // Enough of both currencies that no request here should fail for want of money.
        localserver::grant(cfg, lord, {{tables::kIngots, 100'000}, {tables::kSilver, 100'000}});
        localserver::RecruitLord& share = *lord.mutable_recruit();
        ask(protocol::ZMInitUIRequest(), protocol::ZMInitUIResponse());
        // Until his first win a lost round is played again for nothing, though it still gives its free refresh.
        share.set_challengecount(1);
        // The bound of 40 ends the loop even if no round is won, and the check of haswon after it
        // then fails.
        for (int round = 0; round < 40 && !share.haswon(); ++round) {
            const int free = share.freecount(), silver = lord.role().copper();
            protocol::ZMBattleRequest hand;
            hand.set_djtid(share.platform(0));
            hand.set_index(3);
            const protocol::ZMBattleResponse reply = ask(hand, protocol::ZMBattleResponse());
            // Result 1 is a win, 2 a loss and 3 a draw. From a count of 1, a win moves it to 2 and
            // pays the 10000 silver of the second challenge, while a loss or a draw leaves both
            // count and silver alone.
            EXPECT_EQ(share.challengecount(), reply.result() == 1 ? 2 : 1);
            EXPECT_EQ(share.freecount(), free + (reply.result() == 2 ? 1 : 0));
            EXPECT_EQ(silver - lord.role().copper(), reply.result() == 1 ? 10000 : 0);
        }
        EXPECT_TRUE(share.haswon());
        // The two counts are set apart on purpose. The refresh price follows the refreshes made:
        // 50 ingots at a count of 1, then 100 at a count of 2.
        share.set_challengecount(4);
        share.set_refreshcount(1);
        int gold = lord.role().gold();
        EXPECT_EQ(ask(protocol::ZMRefreshGeneralRequest(), protocol::ZMRefreshGeneralResponse()).refreshcount(), 2);
        EXPECT_EQ(lord.role().gold(), gold - 50);
        gold = lord.role().gold();
        ask(protocol::ZMRefreshGeneralRequest(), protocol::ZMRefreshGeneralResponse());
        EXPECT_EQ(lord.role().gold(), gold - 100);

        // The 9 must survive the challenges below untouched, and is checked again after the free
        // refresh.
        share.set_refreshcount(9);
        share.set_challengecount(1);
        bool won = false, lost = false;
        // Ends once a win and a loss have both been seen, or when the six challenges of VIP 3 are
        // used up. The second condition also keeps costs[played] within its six entries.
        while (!(won && lost) && share.challengecount() < 6) {
            const int played = share.challengecount(), free = share.freecount();
            const int before = lord.role().gold(), silver = lord.role().copper();
            protocol::ZMBattleRequest hand;
            hand.set_djtid(share.platform(0));
            hand.set_index(1);
            const protocol::ZMBattleResponse reply = ask(hand, protocol::ZMBattleResponse());
            // A draw is neither counted nor charged, so the same count is tried again.
            if (reply.result() == 3) {
                EXPECT_EQ(share.challengecount(), played);
                EXPECT_EQ(lord.role().gold(), before);
                continue;
            }
            SCOPED_TRACE(played);
            EXPECT_EQ(share.challengecount(), played + 1);
            EXPECT_EQ(reply.challengecount(), played + 1);
            // 10000 silver for the second, then 10 and 20 ingots, then 50.
            const std::pair<int, int> costs[] = {{0, 0}, {0, 10000}, {10, 0}, {20, 0}, {50, 0}, {50, 0}};
            // The prize may itself be ingots and would hide part of the price, so it is added
            // back. With a price of 10 and a prize of 30 ingots the gold rises by 20, and -20 + 30
            // gives 10 again. The silver below is treated alike.
            EXPECT_EQ(
                before - lord.role().gold() + (reply.award().cfgid() == tables::kIngots ? reply.award().amount() : 0),
                costs[played].first);
            EXPECT_EQ(
                silver - lord.role().copper() + (reply.award().cfgid() == tables::kSilver ? reply.award().amount() : 0),
                costs[played].second);
            EXPECT_EQ(share.freecount(), free + (reply.result() == 2 ? 1 : 0));
            EXPECT_EQ(reply.freecount(), share.freecount());
            won = won || reply.result() == 1;
            lost = lost || reply.result() == 2;
        }
        // A free refresh is taken before any price, and leaves the count of paid ones.
        if (share.freecount() > 0) {
            const int before = lord.role().gold(), free = share.freecount();
            ask(protocol::ZMRefreshGeneralRequest(), protocol::ZMRefreshGeneralResponse());
            EXPECT_EQ(lord.role().gold(), before);
            EXPECT_EQ(share.freecount(), free - 1);
            EXPECT_EQ(share.refreshcount(), 9);
        }
        // Six challenges a day at VIP 3, seven at VIP 4.
        share.set_challengecount(6);
        protocol::ZMBattleRequest hand;
        hand.set_djtid(share.platform(0));
        hand.set_index(2);
        // The limit is tested at its edge: with six played, VIP 3 is refused, and raising the
        // level to 4 is enough for the very same request to pass.
        EXPECT_THROW(ask(hand, protocol::ZMBattleResponse()), localserver::Refusal);
        lord.mutable_role()->set_vip(4);
        EXPECT_NO_THROW(ask(hand, protocol::ZMBattleResponse()));
    });
}

// Gathers the rectangles of the texts and buttons first, then holds each drawn figure against
// them. The chosen general on the stage is checked with his whole body, the others by their heads.
TEST_F(RecruitTest, EveryHeadNameAndStarShowsWholeAndTheChosenGeneralStandsClearOfThem) {
    tap("Panel_1");
    wait(2);
    screenshot("recruit_layout");
    const auto& platform = find<GeneralRecruitPanel>();
    const engine::Node& stage = find("Panel_select");
    std::vector<engine::Rect> slotTexts, controls;
    for (int slot = 1; slot <= GeneralRecruitPanel::kSlots; ++slot) {
        const engine::Node& panel = find(fmt::format("Panel_{}", slot));
        for (const engine::Node* text : findAll<engine::Label>()) {
            if (text->isInside(panel) && text->isShown()) slotTexts.push_back(text->worldBounds());
        }
    }
    for (const char* name : {"Button_help", "Button_refresh", "Button_close"})
        controls.push_back(find(name).worldBounds());
    for (const engine::Node* text : findAll<engine::Label>()) {
        // Labels under the parent of Panel_1 are left out, so the texts of the slots do not count
        // as controls.
        if (text->isInside(platform) && text->isShown() && !text->isInside(*find(fmt::format("Panel_{}", 1)).parent()))
            controls.push_back(text->worldBounds());
    }
    size_t figures = 0;
    for (const engine::Armature* figure : findAll<engine::Armature>()) {
        if (!figure->isInside(platform) || !figure->isShown()) continue;
        const engine::Rect drawn = figure->worldBounds();
        // The staged figure is held against the slots' texts alone and is not counted among those
        // still in their slots.
        if (figure->isInside(stage)) {
            for (const engine::Rect& text : slotTexts) EXPECT_FALSE(drawn.intersects(text));
            continue;
        }
        ++figures;
        // The head is taken as the top fifth of the drawn bounds, with y growing upwards. A figure
        // 200 high whose top is at 500 has its head from 460 to 500.
        const engine::Rect head{{drawn.left(), drawn.top() - drawn.size.height / 5},
                                {drawn.size.width, drawn.size.height / 5}};
        EXPECT_LE(head.top(), engine::kDesignSize.height);
        for (const engine::Rect& control : controls) EXPECT_FALSE(head.intersects(control));
    }
    // One general has moved to the stage, so one fewer is left in the slots. The count also keeps
    // the test from passing when the loop found no figure to check.
    EXPECT_EQ(figures, GeneralRecruitPanel::kSlots - 1);
}

TEST_F(RecruitTest, ChallengesAreWonAndLostAndChargedByTheServer) {
    screenshot("recruit_platform");
    // The hand buttons come into being when a general is chosen, so none may be found yet.
    EXPECT_EQ(tryFind<engine::Widget>("Button_hand_1"), nullptr);
    // The platform stores row ids of the dianJiangTai table, not general ids, so the general is
    // reached through that row.
    const int entry = server().lord(kLord).recruit().platform(0);
    const std::int64_t generalId = cfg().dianJiangTai.at(entry).generalId;
    tap("Panel_1");
    wait(0.5);
    EXPECT_TRUE(shows("猜拳消耗：免费"));
    EXPECT_TRUE(shows("今日剩余猜拳次数：5/5"));
    EXPECT_TRUE(shows(cfg().general.at(generalId).name));
    // Choosing a general also records his id, as text, as the condition value last met for the
    // guide.
    EXPECT_EQ(game().lastFinishGuideCondValue, std::to_string(generalId));
    screenshot("recruit_staged");

    // VIP 10 has no daily limit, so up to twelve rounds can be played in the search for one win
    // and one loss.
    setGold(1000, 20000, 10);
    bool won = false, lost = false;
    for (int round = 0; round < 12 && !(won && lost); ++round) {
        const int gold = serverRole().gold(), silver = serverRole().copper();
        const int played = server().lord(kLord).recruit().challengecount();
        // Goes round the four hand buttons: rounds 0 to 3 press 1 to 4, and round 4 presses 1
        // again.
        const bool thisWon = playHand(round % 4 + 1);
        const int afterGold = serverRole().gold(), afterSilver = serverRole().copper();
        // playHand returns on a decided round, with any draws played out, so the count must have
        // risen by exactly one.
        EXPECT_EQ(played + 1, server().lord(kLord).recruit().challengecount());
        // The costs of the first four challenges of a day, in ingots and silver.
        const std::pair<int, int> costs[] = {{0, 0}, {0, 10000}, {10, 0}, {20, 0}};
        // Prices are listed for counts 0 to 3. Later rounds are still checked for their count and
        // for agreement with the server.
        if (played < 4) {
            EXPECT_EQ(gold - afterGold, costs[played].first) << played;
            EXPECT_EQ(silver - afterSilver, costs[played].second) << played;
        }
        won = won || thisWon;
        lost = lost || !thisWon;
        expectLordAsOnServer();
        // The hands must take touches again after a round, or the next could not be played.
        EXPECT_TRUE(find<engine::Widget>("Button_hand_1").isTouchEnabled());
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(lost);
    // The price shown must be that of the next challenge, worked out from the server's own count.
    EXPECT_TRUE(shows(costText(server().lord(kLord).recruit().challengecount())));
}

TEST_F(RecruitTest, TheLimitIsTheServersAndAWonLordOutlivesTheScreen) {
    // Five challenges played leave none at VIP 0, so the next hand must be refused.
    server().edit(kLord, [](localserver::Context& context) {
        context.role().set_vip(0);
        context.lord().mutable_recruit()->set_challengecount(5);
    });
    tap("Panel_2");
    wait(0.5);
    tap("Button_hand_2");
    // The refusal is the server's error shown as text, which means that the client let the tap
    // through and sent the request.
    waitForText(ErrorCode("RECRUIT_COUNT_NOT_ENOUGH"));
    EXPECT_FALSE(find<engine::Widget>("Button_hand_2").isTouchEnabled());
    wait(1.2);

    // Another hand once the count allows: the reply's lord is taken at once, though the screen closes before the
    // reveal.
    server().edit(kLord, [](localserver::Context& context) {
        context.role().set_gold(1000);
        context.lord().mutable_recruit()->set_challengecount(0);
    });
    tap("Panel_3");
    wait(0.5);
    const std::size_t before = challenges();
    tap("Button_hand_4");
    // Waiting for equal gold as well as for the request makes sure that the reply has been applied
    // before the screen is closed.
    waitUntil("the answer", [&] { return challenges() > before && game().role->gold == serverRole().gold(); });
    // Kept short, so that the panel is closed while the reveal is still to come.
    step(5);
    tap("Button_close");
    EXPECT_EQ(tryFind<GeneralRecruitPanel>(), nullptr);
    // Leaves time for the reveal that the closed panel had begun to come due, then checks that the
    // lord is still the server's.
    wait(3);
    expectLordAsOnServer();
}

TEST_F(RecruitTest, RefreshesAreFreeWhileTheyLastAndThenAskForTheirPrice) {
    EXPECT_EQ(tryFind<engine::Widget>("Button_hand_1"), nullptr);  // before a general stands on the stage
    tap("Button_help");
    wait(0.5);
    EXPECT_TRUE(shows("帮助说明："));
    screenshot("recruit_help");
    // A tap beside the help dialog must not close it; its own button does.
    tapAt(testkit::kEmptyCorner);
    EXPECT_TRUE(shows("帮助说明："));
    // Looked up inside the dialog, because the platform behind it has a Button_close of its own.
    tap(find<Dialog>().find<engine::Widget>("Button_close"));
    wait(0.5);
    EXPECT_FALSE(shows("帮助说明："));
    // One free refresh, then a price of 400 at a count of 11. The 450 ingots pay for that one and
    // leave 50, too few for the next.
    server().edit(kLord, [](localserver::Context& context) {
        context.lord().mutable_recruit()->set_freecount(1);
        context.lord().mutable_recruit()->set_refreshcount(11);
        context.role().set_gold(450);
    });
    tap("Button_close");
    wait(0.6);
    openPlatform();
    EXPECT_TRUE(shows("刷新武将 （免费次数：1）"));
    tap("Panel_1");
    wait(0.5);
    // A copy, because the refresh changes the server's list that it is compared with.
    const std::vector<int> before(server().lord(kLord).recruit().platform().begin(),
                                  server().lord(kLord).recruit().platform().end());
    tap("Button_refresh");
    waitForText("刷新武将 （免费次数：0）");
    // A free refresh goes through without asking, and the gold stays at 450.
    EXPECT_FALSE(shows("元宝刷新一次武将"));
    EXPECT_EQ(serverRole().gold(), 450);
    EXPECT_NE(std::vector<int>(server().lord(kLord).recruit().platform().begin(),
                               server().lord(kLord).recruit().platform().end()),
              before);
    // New generals clear the stage, so the hand buttons and the growth texts of the former choice
    // must be gone.
    EXPECT_EQ(tryFind<engine::Widget>("Button_hand_1"), nullptr);
    EXPECT_FALSE(shows("力量成长："));

    tap("Button_refresh");
    EXPECT_TRUE(shows("是否花费400元宝刷新一次武将？"));
    tapText("确定");
    waitUntil("the paid refresh", [&] { return game().role->gold == 50; });
    expectLordAsOnServer();
    wait(0.6);
    tap("Button_refresh");
    EXPECT_TRUE(shows("是否花费1000元宝刷新一次武将？"));
    tapText("确定");
    waitForText(ErrorCode("GOLD_NOT_ENOUGH"));
    // From 11 the paid refresh made it 12. Neither the free one before it nor the refused one
    // after it is counted.
    EXPECT_EQ(server().lord(kLord).recruit().refreshcount(), 12);
    expectLordAsOnServer();
}

/// A server's chance whose next rounds all end so.
localserver::Dice diceThatEnds(localserver::HandResult result) {
    // Tries seeds in turn until three throws running give the wanted result. The array merely sets
    // the number of throws. The dice are used up by the trial, so a new one with the same seed is
    // returned. There is no upper bound, so the result asked for must be one that the dice can
    // give.
    for (std::uint32_t seed = 1;; ++seed) {
        localserver::Dice dice(seed);
        if (std::ranges::all_of(std::array{0, 1, 2}, [&](int) { return localserver::playHand(dice) == result; }))
            return localserver::Dice(seed);
    }
}

/// For each house a new lord comes to the recruit platform's guide, every other guide behind him. The guide shows him
/// a general whom he lacks; his first round is lost, and the guide has him play it again, for nothing, until he wins.
TEST(RecruitGuideTest, EachHouseIsShownAGeneralHeLacksAndPlaysALostRoundAgain) {
    constexpr int kRecruitGuide = 11, kPointedEntry = 11, kChooseStep = 1103, kFistStep = 1104;
    constexpr char kPupil[] = "pupil";
    for (const int house : {1004, 1011, 1018}) {
        SCOPED_TRACE(house);
        // Made anew for each house, so no lord or guide progress carries over.
        testkit::GameDriver driver;
        driver.server().edit(kPupil, [&](localserver::Context& context) {
            const int figure = context.cfg.general.at(house).icon;
            localserver::Lord& lord =
                localserver::addLord(context.cfg, context.world(), kPupil, kPupil, figure, context.now);
            // Guide rows are steps and several may share a guide id, so a set keeps one of each.
            // Joined with semicolons they become the record of finished guides, which leaves the
            // recruit guide as the one to run.
            std::set<int> others;
            for (const tables::GuideRow& step : context.cfg.guide) {
                if (step.guideId != kRecruitGuide) others.insert(step.guideId);
            }
            lord.set_finishguide(fmt::format("{}", fmt::join(others, ";")));
            lord.set_historypointguide(1102);
        });
        driver.logInAs(kPupil);
        ASSERT_TRUE(game().role->findGeneralByCfgId(house));

        int fists = 0;
        // Called with the step the guide has reached. It checks the choosing step, prepares the
        // dice at the fist step and does nothing at any other.
        const auto obey = [&](int stepId) {
            const protocol::RoleData& onServer = driver.server().lord(kPupil).role();
            if (stepId == kChooseStep) {
                const auto& platform = driver.server().lord(kPupil).recruit().platform();
                const auto slot = std::ranges::find(platform, kPointedEntry);
                // An ASSERT inside the lambda leaves the lambda alone; the guide is still followed
                // afterwards.
                ASSERT_NE(slot, platform.end());
                // Slots count from 0 and panels from 1, so an entry at position 2 stands in
                // Panel_3.
                const std::string panel = fmt::format("Panel_{}", slot - platform.begin() + 1);
                EXPECT_TRUE(driver.find(panel).hitTest(driver.find<UserGuideLayer>().spot()));
                EXPECT_FALSE(game().role->findGeneralByCfgId(cfg().dianJiangTai.at(kPointedEntry).generalId));
                // The guide's box leaves every general's name and stars in sight.
                driver.wait(0.6);
                const engine::ImageView* box = nullptr;
                for (const engine::ImageView* image : driver.findAll<engine::ImageView>()) {
                    if (image->image() == "guide/dialog.png") box = image;
                }
                ASSERT_NE(box, nullptr);
                // Takes a height of 150 from the box's origin instead of the image's own height.
                const engine::Rect board{box->worldBounds().origin, {box->worldBounds().size.width, 150}};
                int seen = 0;
                for (int number = 1; number <= GeneralRecruitPanel::kSlots; ++number) {
                    const engine::Node& slot = driver.find(fmt::format("Panel_{}", number));
                    for (const engine::Node* shown : driver.findAll<engine::Node>()) {
                        const auto* image = dynamic_cast<const engine::ImageView*>(shown);
                        const bool isStar = image && image->image().starts_with("UI/star_");
                        if (!shown->isInside(slot) || !shown->isShown()) continue;
                        // Of all that is drawn in a slot, labels and star images alone must stay
                        // clear of the board; the rest may lie behind it.
                        if (!isStar && !dynamic_cast<const engine::Label*>(shown)) continue;
                        EXPECT_FALSE(board.intersects(shown->worldBounds())) << number;
                        ++seen;
                    }
                }
                // Demands more than five labels and stars per slot on average, so the check cannot
                // pass by finding nothing to compare.
                EXPECT_GT(seen, GeneralRecruitPanel::kSlots * 5);
                driver.screenshot(fmt::format("guide_recruit_{}", house));
            }
            if (stepId != kFistStep) return;
            if (fists > 0) {
                // The lost round: counted for nothing, and the lord on both sides the same.
                EXPECT_EQ(driver.server().lord(kPupil).recruit().challengecount(), 0);
                EXPECT_EQ(onServer.copper(), 10000);
                EXPECT_EQ(testkit::digestOf(*game().role), testkit::serverDigestOf(driver, kPupil));
                driver.screenshot("guide_recruit_again");
            }
            // The first fist step gets losing dice and a later one winning dice. The increment
            // happens here, so the check above sees a count above 0 from the second step on.
            const auto result = fists++ == 0 ? localserver::HandResult::kLose : localserver::HandResult::kWin;
            driver.server().edit(kPupil, [&](localserver::Context& context) { context.dice = diceThatEnds(result); });
        };
        testkit::followGuideUntil(
            driver, "the recruit guide's end", [] { return screens::checkGuideHasFinish(kRecruitGuide); }, obey);
        // Two fist steps mean one lost round and one won. The win alone is counted as a challenge,
        // and the loss leaves one free refresh.
        EXPECT_EQ(fists, 2);
        const localserver::RecruitLord& share = driver.server().lord(kPupil).recruit();
        EXPECT_TRUE(share.haswon());
        EXPECT_EQ(share.challengecount(), 1);
        EXPECT_EQ(share.freecount(), 1);
        EXPECT_EQ(testkit::digestOf(*game().role), testkit::serverDigestOf(driver, kPupil));
    }
}

}  // namespace
}  // namespace morvex
