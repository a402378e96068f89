/*
 * Drives the client's arena against a local server in one process: taps, drags and holds go in
 * through the UI, and checks read the labels, the client's role and the server's stored lord. A
 * test logs in first, since the helpers look the lord up by the account that login stores. It then
 * opens a tab, picks a team, starts a fight and decides it by striking down one side. After steps
 * that move money, points or items, the numbers of both sides are compared. Server state is
 * prepared by direct edits, while replies and errors are scripted ahead of the tap or blow that
 * triggers the request.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/logic/arena/arena_challenge_panel.h"
#include "client/logic/arena/arena_panel.h"
#include "client/logic/arena/arena_rank_panel.h"
#include "client/logic/arena/arena_record_panel.h"
#include "client/logic/arena/arena_ten_panel.h"
#include "client/logic/arena/challenge_formation.h"
#include "client/logic/bag/bag.h"
#include "client/logic/formation/ui_formation.h"
#include "client/lookups.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "localserver/rules/arena_ladder.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/veteran.h"
#include "localserver/world/society.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

using localserver::Context;
using localserver::kVeteran;
using screens::ArenaTab;

struct ArenaTest : testing::Test, testkit::GameDriver {
    // Stores the account before anything else runs, because edit(), stored(), snapshot() and
    // world() all work on it. The level is set after the login, so it reaches the client as a push
    // like any other change.
    void enterAs(const std::string& who, std::optional<int> level = {}) {
        logInAs(account = who);
        if (level) edit([&](Context& context) { context.role().set_level(*level); });
    }
    // Changes the stored lord, pushes the result to the client and clears whatever notices come
    // up, so that the next tap meets the screen the test expects.
    void edit(const std::function<void(Context&)>& change) {
        server().edit(account, change);
        server().pushNow();
        // The level is the one value compared here. After a change that leaves it alone this holds
        // at once, and the wait(1) below is what gives the pushed data time to arrive.
        waitUntil("the push", [this] { return game().role->level == stored().role().level(); });
        wait(1);
        dismissNotices();
    }
    // Looks at the topmost child of the scene and taps it away while its z-order is above
    // ORDER_PRE_LAYER. A notice with a Button_close is tapped there, any other gets a tap in the
    // empty corner. Ten tries at most, so a layer that will not go cannot hang the test.
    void dismissNotices() {
        for (int tries = 0; tries < 10 && scene().children().back()->zOrder() > ORDER_PRE_LAYER; ++tries) {
            const engine::Node* button = scene().children().back()->tryFind("Button_close");
            tapAt(button ? button->worldBounds().center() : testkit::kEmptyCorner);
            wait(0.5);
        }
    }
    void openArena(ArenaTab tab = ArenaTab::Rank) {
        screens::openArenaPanel(tab);
        wait(0.5);
    }
    const localserver::Lord& stored() { return server().lord(account); }
    std::string textOf(const std::string& label) const { return find<engine::Label>(label).text(); }
    // Compares five numbers of the role, the defence team's text and the count of each item in the
    // server's bag. Call it once the reply has reached the client, for it waits for nothing
    // itself.
    void expectBothSidesAgree() {
        const Role& role = *game().role;
        const protocol::RoleData server = stored().role();
        // The power comes from a fresh snapshot, unlike the other four numbers, which are read
        // from the stored role.
        EXPECT_THAT((std::array<std::int64_t, 5>{role.level, role.copper, role.gold, role.integral, role.power}),
                    testing::ElementsAre(server.level(), server.copper(), server.gold(), server.integral(),
                                         snapshot().power()));
        EXPECT_EQ(role.arenaFormation, server.arenaformation());
        for (const auto& item : server.bagdata().items()) EXPECT_EQ(bag::getItemCount(item.cfgid()), item.amount());
    }
    // Goes to the server's edit directly and not through the fixture's edit(), so reading the role
    // causes no push and no waiting.
    protocol::RoleData snapshot() {
        protocol::RoleData role;
        server().edit(account, [&](Context& context) { role = context.snapshot(); });
        return role;
    }
    // Returns a copy, so a world taken before a fight keeps its old ranks and can be compared with
    // one taken afterwards.
    localserver::World world() {
        localserver::World copy;
        server().edit(account, [&](Context& context) { copy = context.view(); });
        return copy;
    }

    // Fights

    /// The next fight, once its units are on the field.
    Battle& fightStarted() {
        waitUntil(
            "the fight",
            [this] {
                auto* battle = dynamic_cast<Battle*>(screens::shown().battleMain.get());
                // A battle handed out before does not count. Without the comparison with
                // lastFight_, a call made right after a decided round could return that finished
                // round instead of the next.
                return battle && battle != lastFight_.get() && battle->curPhase == BattleConfig::SCENE_FIGHT;
            },
            40);
        auto& battle = dynamic_cast<Battle&>(*screens::shown().battleMain);
        lastFight_ = battle;
        return battle;
    }
    /// Strikes down the other side, again while one of them stands up to a blow.
    void decide(bool win) {
        // The player fights on the attacking side: a win strikes down SIDE_DEFEND, a defeat
        // SIDE_ATTACK. The function returns as soon as the battle has ended and does not wait for
        // the result card, because a gauntlet or a ring may go on with another fight.
        Battle& battle = fightStarted();
        const auto loserSide = win ? BattleConfig::SIDE_DEFEND : BattleConfig::SIDE_ATTACK;
        // Up to 50 blows, with a step of the game after each so that the battle can take note of
        // its losses. Running out of blows raises no failure here; it shows in what the test waits
        // for next.
        for (int blow = 0; blow < 50 && !battle.isEnd; ++blow) {
            // A copy of the list, so that a blow which changes the battle's own list cannot
            // disturb the loop over it.
            const std::vector<BattleMember*> losers = battle.hero[loserSide];
            BattleMember& killer = *battle.hero[BattleConfig::opposite(loserSide)].front();
            for (BattleMember* unit : losers) unit->onReDamage(killer, BattleConfig::DAMAGE_HOLY, 1e7);
            step();
        }
    }
    // The card goes first, then any notices that remain. Call it after the last fight of a run,
    // since it waits for a card to be shown.
    void dismissResult() {
        waitUntil("the result card", BattleResult::isShown, 20);
        wait(2.1);
        tapAt(testkit::kEmptyCorner);
        wait(0.3);
        dismissNotices();
    }
    /// Fills the picker's team from the first cards of its grid.
    void pickTeam(size_t members) {
        // The cards are gathered before the first tap, so a grid that changes under the taps does
        // not upset the search. Cards that take no touch are passed over. With fewer cards than
        // members all of them are tapped: asked for 5 with 3 at hand, it taps 3 and reports
        // nothing.
        std::vector<GeneralFigure*> cards;
        for (engine::Node* node : find("ScrollView_generals").children())
            if (auto* card = dynamic_cast<GeneralFigure*>(node); card && card->isTouchEnabled()) cards.push_back(card);
        for (size_t i = 0; i < std::min(members, cards.size()); ++i) tap(*cards[i]);
        wait(0.4);
    }

    // Set by enterAs(); the helpers that reach into the server need it.
    std::string account;
    // The fight that fightStarted() returned last; its next call waits for a different one.
    engine::Weak<Battle> lastFight_;
};

// The hub

TEST_F(ArenaTest, TheHubOpensFromTheCityAndGatesItsTabsByLevel) {
    // One level short of the 30 that the tab asks for.
    enterAs("novice", 29);
    openArena(ArenaTab::Ten);
    EXPECT_TRUE(shows("30级开放"));
    EXPECT_FALSE(tryFind<ArenaTenPanel>() || tryFind<ArenaRankPanel>());
    // The guide step counts as finished although the tab itself was refused.
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::ArenaOpened);
    wait(1.1);
    tap("Button_close");

    // At 39 the ranking and the ten-kill tab are open while the challenge tab still asks for 40,
    // so one visit covers both outcomes.
    edit([](Context& context) { context.role().set_level(39); });
    // Two swipes of 800 to the left bring the arena's building into reach of the tap.
    for (int swipe = 0; swipe < 2; ++swipe) drag({1000, 330}, {200, 330}, 0.6);
    wait(1.5);
    tap("Panel_building_10");
    waitForReply();
    EXPECT_EQ(game().viewName, "ArenaPanel");
    ASSERT_NE(tryFind<ArenaRankPanel>(), nullptr);
    tap("Button_challenge_unselect");
    EXPECT_TRUE(shows("40级开放"));
    // A refused tab leaves the panel shown before in its place.
    EXPECT_NE(tryFind<ArenaRankPanel>(), nullptr);
    wait(1.1);
    tap("Button_ten_unselect");
    wait(0.5);
    EXPECT_EQ(tryFind<ArenaRankPanel>(), nullptr);
    EXPECT_NE(tryFind<ArenaTenPanel>(), nullptr);
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::ArenaTenOpened);
    // The open tab has no unselected button any more.
    EXPECT_FALSE(tryFind("Button_ten_unselect"));
    tap("Button_close");

    edit([](Context& context) { context.role().set_level(45); });
    openArena(ArenaTab::Challenge);
    EXPECT_NE(tryFind<ArenaChallengePanel>(), nullptr);
    // The ten-kill tab left ArenaTenOpened here, so this holds only if the value has been set
    // again since.
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::ArenaOpened);
}

// The ranking arena

TEST_F(ArenaTest, TheRankingSavesADefenceWinsLosesBuysAndClearsTheCoolDown) {
    enterAs(kVeteran);
    const int me = game().role->id;
    openArena();
    waitUntil("the opponents", [this] { return shows("排名："); });
    screenshot("arena_rank");
    // He comes with a past of fights, won and lost.
    tap("Button_record");
    // Four records, each with its video button, are there before this test fights.
    EXPECT_EQ(findAll("Button_video").size(), 4u);
    EXPECT_TRUE(shows("+24") && shows("-16"));
    find<ArenaRecordPanel>().close();

    // The defence team
    tap("Button_formation");
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::ArenaDefencePickerOpened);
    const size_t saved = find<UIFormation>().getFormation().size();
    // Empties the saved team one card at a time. The cards are searched afresh on each pass, since
    // a tap changes what stands in the team.
    for (size_t i = 0; i < saved; ++i) {
        const engine::Node& grid = find("ScrollView_generals");
        for (GeneralFigure* card : findAll<GeneralFigure>()) {
            // Cards inside the grid are the ones on offer; a touchable card outside it stands in
            // the team, and tapping that one takes it down.
            if (card->isInside(grid) || !card->isTouchEnabled()) continue;
            tap(*card);
            break;
        }
        wait(0.4);
    }
    pickTeam(3);
    tap("Button_start");
    waitUntil("the saved team", [this] { return !tryFind<UIFormation>(); });
    expectBothSidesAgree();
    EXPECT_EQ(parseTeam(game().role->arenaFormation).size(), 3u);

    // A victory over the highest opponent
    const localserver::World before = world();
    const int myRank = localserver::rankOf(before, me);
    // The first offered opponent belongs to the first challenge button, which is tapped below.
    const int opponent = stored().arena().offered(0);
    const int theirRank = localserver::rankOf(before, opponent);
    tap(*findAll<engine::Button>("Button_challenge").front());
    tap("Button_start");
    decide(true);
    waitUntil("the result card", BattleResult::isShown, 20);
    wait(1.8);
    screenshot("arena_rank_victory");
    expectBothSidesAgree();
    dismissResult();
    localserver::World after = world();
    // The winner ends with the better of the two ranks. From rank 50 a win over rank 30 gives 30
    // and leaves 50 to the loser; from rank 10 a win over 30 changes nothing.
    EXPECT_EQ(localserver::rankOf(after, me), std::min(myRank, theirRank));
    EXPECT_EQ(localserver::rankOf(after, opponent), std::max(myRank, theirRank));
    EXPECT_EQ(textOf("Label_myRank"), std::to_string(std::min(myRank, theirRank)));
    // Shows the challenges left out of five, so one fight turns 5/5 into 4/5.
    EXPECT_EQ(textOf("Label_count"), "4/5");

    // The cool-down runs: clearing it costs 10 ingots, and then a defeat
    wait(1.1);
    EXPECT_TRUE(shows("冷却时间："));
    const int gold = game().role->gold;
    tap(*findAll<engine::Button>("Button_challenge").back());
    EXPECT_TRUE(shows("冷却时间未到,是否消耗10元宝消除冷却进入战斗"));
    tapText("确定");
    waitForWidget("Button_start");
    EXPECT_EQ(game().role->gold, gold - 10);
    EXPECT_EQ(textOf("Label_time"), "");
    expectBothSidesAgree();
    // The world copied after the victory still serves here, since clearing the cool-down moves
    // nobody in the ranking.
    const int rankNow = localserver::rankOf(after, me);
    const int points = game().role->integral;
    tap("Button_start");
    decide(false);
    dismissResult();
    after = world();
    EXPECT_EQ(localserver::rankOf(after, me), rankNow);
    // A defeat takes 10 points but never goes below zero: 25 becomes 15, and 4 becomes 0.
    EXPECT_EQ(game().role->integral, std::max(0, points - 10));
    expectBothSidesAgree();

    // Bought challenges
    edit([](Context& context) {
        // Using up the five fights is not enough: a running cool-down would be asked about before
        // the missing challenge, so it is cleared as well.
        context.lord().mutable_arena()->set_fightsused(5);
        context.lord().mutable_arena()->clear_cooldownends();
    });
    // Asks for the list again, and the new count is awaited before the next tap.
    tap("Button_change");
    waitUntil("no challenge left", [this] { return textOf("Label_count") == "0/5"; });
    tap(*findAll<engine::Button>("Button_challenge").front());
    EXPECT_TRUE(shows("挑战次数不足,是否消耗20购买一次挑战次数"));
    const int goldBeforeBuying = game().role->gold;
    tapText("确定");
    waitForWidget("Button_start");
    // The bought challenge is there but not yet spent; the picker is closed below without a fight.
    EXPECT_EQ(textOf("Label_count"), "1/5");
    EXPECT_EQ(game().role->gold, goldBeforeBuying - 20);
    expectBothSidesAgree();
    tap("Button_close");

    // The records, the newest first
    tap("Button_record");
    const auto& records = stored().arena().rankrecords();
    // Stops the test before the two records are read by index: the defeat just fought comes at 0,
    // the victory before it at 1.
    ASSERT_GE(records.size(), 2);
    EXPECT_FALSE(records.Get(0).result());
    EXPECT_TRUE(records.Get(1).result());
    EXPECT_TRUE(shows("+"));
    EXPECT_TRUE(shows("之前"));
    screenshot("arena_rank_records");
    tap(*findAll("Button_video").front());
    EXPECT_TRUE(shows("敬请期待"));
    wait(1.1);
    find<ArenaRecordPanel>().close();
}

TEST_F(ArenaTest, ABrokenOrOverlongDefenceTextShowsAnEmptyTeamOrFive) {
    enterAs(kVeteran);
    // Counts the places from 1 to 5 that hold a child node; a place without a general has none.
    const auto slotsFilled = [this] {
        int filled = 0;
        for (int slot = 1; slot <= 5; ++slot) filled += !find(fmt::format("Image_general{}", slot)).children().empty();
        return filled;
    };
    // The text cannot be parsed, which must give an empty team and leave the panel usable, with
    // the power label still filled in.
    edit([](Context& context) { context.role().set_arenaformation("[{broken"); });
    openArena();
    EXPECT_EQ(slotsFilled(), 0);
    EXPECT_EQ(textOf("Label_power"), std::to_string(game().role->power));
    tap("Button_close");
    std::string six = "[";
    // Builds six entries with the ids 1001 to 1006, a comma before each but the first. The closing
    // bracket is added in the edit below, so this text is well formed and merely one entry too
    // long.
    for (int i = 0; i < 6; ++i)
        six += fmt::format(R"({}{{"type":4,"cfgId":{},"quality":2,"level":9}})", i ? "," : "", 1001 + i);
    edit([&](Context& context) { context.role().set_arenaformation(six + "]"); });
    openArena();
    EXPECT_EQ(slotsFilled(), 5);
}

TEST_F(ArenaTest, RowsAndTheCoolDownFollowEachReplyAndTheCoolDownIsAskedAboutFirst) {
    enterAs(kVeteran);
    // One reply is kept and altered between requests, so a value not set again, such as the count
    // of 0 or the resetcount of 2, stays in force in the later ones.
    protocol::ArenaRankInfoResponse reply;
    for (int row = 0; row < 2; ++row) {
        protocol::ArenaData& opponent = *reply.add_arenadata();
        opponent.set_roleid(100 + row);
        opponent.set_name(fmt::format("对手{}", row + 1));
        opponent.set_figure(1004);
        opponent.set_rank(row + 1);
        // A row whose team text cannot be parsed must still be listed.
        opponent.set_formation("[{broken");
    }
    reply.set_myrank(7);
    reply.set_count(0);
    reply.set_cooldown(3);
    reply.set_resetcount(2);
    server().scriptReply(reply);
    openArena();
    waitUntil("the rows", [this] { return shows("对手2"); });
    // Two opponents came, and the text for a missing one is shown beside them. It is gone once a
    // third opponent arrives below.
    EXPECT_TRUE(shows("暂无可挑战对手"));
    EXPECT_EQ(textOf("Label_count"), "0/5");
    std::vector<std::string> times;
    // Four samples, one a second, follow a cool-down of 3 down to the empty label, which replaces
    // a 00:00.
    for (int second = 1; second <= 4; ++second) {
        wait(1);
        times.push_back(textOf("Label_time"));
    }
    EXPECT_THAT(times, testing::ElementsAre("冷却时间：00:03", "冷却时间：00:02", "冷却时间：00:01", ""));

    reply.set_cooldown(5);
    server().scriptReply(reply);
    tap("Button_change");
    wait(1.2);
    // No challenge is left either, yet the question is about the cool-down. The price is 30 with a
    // resetcount of 2, where the ranking test pays 10.
    tap(*findAll<engine::Button>("Button_challenge").front());
    EXPECT_TRUE(shows("冷却时间未到,是否消耗30元宝消除冷却进入战斗"));
    tapText("取消");
    // With the cool-down at 0 the same button gets as far as the question about buying a
    // challenge.
    reply.set_cooldown(0);
    protocol::ArenaData& third = *reply.add_arenadata();
    third.set_name("对手3");
    third.set_figure(1011);
    server().scriptReply(reply);
    tap("Button_change");
    waitUntil("the third row", [this] { return shows("对手3"); });
    EXPECT_FALSE(shows("暂无可挑战对手"));
    EXPECT_EQ(textOf("Label_time"), "");
    tap(*findAll<engine::Button>("Button_challenge").front());
    EXPECT_TRUE(shows("挑战次数不足,是否消耗20购买一次挑战次数"));
    tapText("取消");
    // The first row's portrait opens the details of the opponent sent with rank 1.
    tap(*find<ArenaRankPanel>().find("Panel_rank1").find("Image_head").children().front());
    EXPECT_TRUE(shows("当前排名：1"));
    EXPECT_FALSE(shows("LV1"));
    screenshot("arena_rank_opponent");
}

// Runs one test body for each tab given as its parameter, on top of the fixture's helpers.
struct RefusedResultTest : ArenaTest, testing::WithParamInterface<ArenaTab> {};

TEST_P(RefusedResultTest, ShowsItsErrorAndClosesTheFight) {
    enterAs(kVeteran);
    openArena(GetParam());
    // For each tab, the widget that leads to a fight and the name under which the server's answer
    // to its result is scripted.
    const std::map<ArenaTab, std::pair<const char*, const char*>> modes = {
        {ArenaTab::Rank, {"Button_challenge", "ArenaRankBattleResult"}},
        {ArenaTab::Ten, {"Button_get", "ArenaTenBattleResult"}},
        {ArenaTab::Challenge, {"Button_attack", "ArenaChallengeBattleResult"}}};
    const auto [button, result] = modes.at(GetParam());
    waitUntil("the tab", [&] { return !findAll<engine::Widget>(button).empty(); });
    tap(*findAll<engine::Widget>(button).front());
    // The number of teams asked for depends on what is attacked, so up to three are sent, stopping
    // once the picker is gone. One member each is enough, as decide() settles the fight.
    for (int team = 0; team < 3 && tryFind("Button_start"); ++team) {
        pickTeam(1);
        tap("Button_start");
        wait(0.3);
    }
    // Copied after the fight was started, so what the entry has cost is already in it and the
    // comparison below is about the result alone.
    const Role before = *game().role;
    // Must be scripted before the blows fall, since the end of the fight is what sends the result.
    server().script(result, {.errorCode = "SYSTEM_ERROR"});
    decide(true);
    waitForText("服务器端异常", 5);
    waitUntil("the fight closes", [] { return !screens::shown().battleMain; });
    EXPECT_EQ(game().role->copper, before.copper);
    EXPECT_FALSE(BattleResult::isShown());
}

// Gives each instance a readable suffix, so the second one ends in /Gauntlet. GoogleTest needs
// these names to be unique and made of letters, digits or underscores.
std::string modeName(const testing::TestParamInfo<ArenaTab>& mode) {
    switch (mode.param) {
        case ArenaTab::Rank: return "Ranking";
        case ArenaTab::Ten: return "Gauntlet";
        case ArenaTab::Challenge: return "Ring";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RefusedResultTest,
                         testing::Values(ArenaTab::Rank, ArenaTab::Ten, ArenaTab::Challenge), modeName);

// The ten-kill gauntlet

TEST_F(ArenaTest, TheGauntletRunsRoundAfterRoundToABoxAndItsAward) {
    enterAs(kVeteran);
    openArena(ArenaTab::Ten);
    waitUntil("the opponents", [this] { return shows("LV"); });
    const int resets = cfg().vip.at(game().role->vip).multikillReset;
    // The one argument fills both places: with 2 resets the label reads 2/2.
    EXPECT_EQ(textOf("Label_refreshCount"), fmt::format("今日剩余重置次数：{0}/{0}", resets));
    screenshot("arena_ten");
    // The second box opens at 7 wins, and none has been won yet.
    tap("Button_award2");
    EXPECT_TRUE(shows("达到7连斩可激活该宝箱奖励"));
    wait(1.1);

    tap("Button_get");
    pickTeam(5);
    tap("Button_start");
    // The team is picked once and stays for the whole run. Each decide() waits for a fight other
    // than the last, which keeps the five rounds apart.
    for (int round = 1; round <= 5; ++round) decide(true);
    // The sixth round is begun and given up. The server therefore sees six requests, while the
    // award is the one for five wins.
    fightStarted();
    tap("Button_pause");
    tap("Button_surrender");
    waitUntil("the result card", BattleResult::isShown, 20);
    std::vector<int> rounds;
    for (const auto& request : server().requestsOf<protocol::ArenaTenBattleRequest>())
        rounds.push_back(request.roundid());
    EXPECT_THAT(rounds, testing::ElementsAre(1, 2, 3, 4, 5, 6));
    expectBothSidesAgree();
    dismissResult();
    waitUntil("the award", [this] { return textOf("Label_count") == "5"; });
    EXPECT_TRUE(shows("领取"));
    const tables::MultiKillRow& row = cfg().multiKill.at(5);
    EXPECT_TRUE(shows(utils::getItemName(row.award2.at(0).id) + "*" + std::to_string(row.award2.at(0).amount)));
    // Head, strip, name, level, plate and the fallen mark.
    for (int head = 1; head <= 5; ++head) EXPECT_EQ(find(fmt::format("Image_head{}", head)).children().size(), 6u);
    screenshot("arena_ten_award");

    const tables::Award box = row.box.at(0);
    // Counted before the tap, because he may own some of these boxes already.
    const int had = bag::getItemCount(box.id);
    tap("Button_award1");
    waitForText("获得" + utils::getItemName(box.id) + "*" + std::to_string(box.amount), 5);
    EXPECT_EQ(bag::getItemCount(box.id), had + box.amount);
    EXPECT_FALSE(find<engine::Widget>("Button_award1").isTouchEnabled());
    expectBothSidesAgree();
    wait(1.1);
    // What the box held stays until a tap.
    EXPECT_TRUE(tryFind("Card_gains") && tryFind(fmt::format("Icon_{}", box.id)));
    screenshot("arena_ten_box");
    tapAt({20, 20});

    const int copper = game().role->copper;
    // The same button begins a run, takes the award when one is waiting, and afterwards answers
    // that a reset is needed first.
    tap("Button_get");
    // The server's flag changes first; the short wait below lets the client's copper follow before
    // it is read.
    waitUntil("the award is taken", [this] { return !stored().arena().awardwaiting(); });
    wait(0.5);
    EXPECT_EQ(game().role->copper, copper + row.award1.at(0).amount);
    expectBothSidesAgree();
    tap("Button_get");
    EXPECT_TRUE(shows("请先重置"));
    wait(1.1);
    // Leaves a single reset: with 3 allowed, 2 count as used, and the tap on reset brings the
    // label to 0/3 and turns it red.
    edit([resets](Context& context) { context.lord().mutable_arena()->set_resetsused(resets - 1); });
    tap("Button_reset");
    waitUntil("the reset",
              [&] { return textOf("Label_refreshCount") == fmt::format("今日剩余重置次数：0/{}", resets); });
    EXPECT_EQ(find<engine::Label>("Label_refreshCount").style().color, color::red);
    EXPECT_TRUE(shows("挑战"));
    screenshot("arena_ten_reset");
}

TEST_F(ArenaTest, ARefusedNextRoundClosesTheFightAndTheNextRunStartsAtRoundOne) {
    enterAs(kVeteran);
    openArena(ArenaTab::Ten);
    waitUntil("the opponents", [this] { return shows("LV"); });
    tap("Button_get");
    pickTeam(2);
    // The two scripted answers serve in order: round one starts without an error, round two is
    // refused while the fight is still on screen.
    server().script("ArenaTenBattle", {});
    server().script("ArenaTenBattle", {.errorCode = "SYSTEM_ERROR"});
    tap("Button_start");
    decide(true);
    waitForText("服务器端异常", 10);
    waitUntil("the fight closes", [] { return !screens::shown().battleMain; });
    wait(1.1);
    tap("Button_get");
    pickTeam(2);
    tap("Button_start");
    waitForText("已经挑战过该对手", 5);
    // The client has gone back to round one instead of carrying on from the refused round two. The
    // server turns it down as already fought, and the picker stays open.
    EXPECT_EQ(server().requestsOf<protocol::ArenaTenBattleRequest>().back().roundid(), 1);
    EXPECT_NE(tryFind<UIFormation>(), nullptr);
}

// The challenge rings

TEST_F(ArenaTest, TheRingPickerStandsATeamByPriorityTakesNoSixthAndCountsBoutsFromFiveToTwenty) {
    enterAs("ringer", 45);
    // Six generals, the first three of a high, a low and a middle priority.
    std::vector<std::int64_t> ids;
    edit([&](Context& context) {
        // A general whom he lacks, of a priority in the hundreds from `fewest` on.
        const auto unowned = [&](int fewest) {
            for (const tables::GeneralRow& row : context.cfg.general) {
                const auto& roster = context.role().generalsdata();
                // Whole division compares the hundreds: 300 matches a priority from 300 to 399.
                if (row.sort / 100 == fewest / 100 &&
                    std::ranges::count(roster, row.id, &protocol::GeneralData::cfgid) == 0 &&
                    !context.cfg.isGeneralInUnique(row.id))
                    return localserver::addUnit(context.cfg, context.lord(), row.id)->id();
            }
            return std::int64_t{0};
        };
        for (const int fewest : {300, 100, 200, 100, 100, 100}) ids.push_back(unowned(fewest));
    });
    const auto priorityOf = [](std::int64_t id) {
        return cfg().general.at(game().role->findGeneralById(id)->cfgGeneralId).sort;
    };
    // The order check below means something only if the three priorities really differ, so the
    // test stops here if they do not.
    ASSERT_TRUE(priorityOf(ids[1]) < priorityOf(ids[2]) && priorityOf(ids[2]) < priorityOf(ids[0]));
    openArena(ArenaTab::Challenge);
    tap("Button_put");
    const auto cardOf = [this](std::int64_t id) -> GeneralFigure& {
        for (engine::Node* node : find("ScrollView_generals").children()) {
            if (auto* card = dynamic_cast<GeneralFigure*>(node); card && card->general && card->general->id == id)
                return *card;
        }
        // Throwing ends the test with the id in the message, where a reference to a missing card
        // could not be returned.
        throw std::runtime_error("no card of " + std::to_string(id));
    };
    const auto team = [this] {
        std::vector<std::int64_t> values;
        for (const TeamEntry& entry : find<ChallengeFormation>().getFormation()[0]) values.push_back(entry.value);
        return values;
    };
    for (int i = 0; i < 3; ++i) tap(cardOf(ids[i]));
    wait(0.4);
    // Tapped as high, low, middle, the team stands as low, middle, high: the priority decides the
    // place, not the order of the taps.
    EXPECT_EQ(team(), (std::vector<std::int64_t>{ids[1], ids[2], ids[0]}));
    // The first two of these fill the team to five; the third finds no room and must stay
    // available in the grid.
    for (int i = 3; i < 6; ++i) tap(cardOf(ids[i]));
    wait(0.7);
    EXPECT_EQ(team().size(), 5u);
    EXPECT_TRUE(std::ranges::count(team(), ids[5]) == 0 && cardOf(ids[5]).isTouchEnabled());
    // A place given up takes the sixth.
    tapAt(find("Image_1").worldBounds().center());
    wait(0.4);
    tap(cardOf(ids[5]));
    wait(0.4);
    EXPECT_EQ(std::ranges::count(team(), ids[5]), 1);
    EXPECT_EQ(team().size(), 5u);

    // Five taps are meant to run into the limit each way: the count stops at 20 going up and at 5
    // coming down.
    for (int i = 0; i < 5; ++i) tap("Button_count_plus");
    EXPECT_EQ(textOf("Label_count"), "20");
    for (int i = 0; i < 5; ++i) tap("Button_count_minus");
    EXPECT_EQ(textOf("Label_count"), "5");
}

TEST_F(ArenaTest, RingsAreSetUpWithdrawnAndAttackedInBothModes) {
    enterAs(kVeteran);
    const int ringRecords = stored().arena().ringrecords_size();
    const int me = game().role->id;
    std::string oneTeamOwner, threeTeamOwner;
    int firstOwnerLevel = 0;
    // Edits the server without a push, since the panel asks for the rings when it is opened
    // afterwards.
    server().edit(account, [&](Context& context) {
        // Two rings of the world's lords, and no other, so that both stand on the first page.
        context.world().mutable_society()->clear_rings();
        const std::vector<const localserver::Lord*> owners = localserver::serverLords(context.view());
        // Type 1 is a ring of one team with a pool of 100000, type 2 one of three teams with
        // 90000. Each team is a single general, taken in turn from the owner's own.
        for (const int type : {1, 2}) {
            const localserver::Lord& owner = *owners.at(type - 1);
            std::vector<std::vector<int>> teams;
            for (int team = 0; team < (type == 1 ? 1 : 3); ++team)
                teams.push_back({tables::clampedInt(owner.role().generalsdata(team).id())});
            localserver::Ring& ring =
                localserver::setUpRing(context.world(), owner, teams, type == 1 ? 100000 : 90000, 5, context.now);
            ring.set_killcount(type);
            (type == 1 ? oneTeamOwner : threeTeamOwner) = owner.role().name();
            if (type == 1) firstOwnerLevel = owner.role().level();
        }
    });
    openArena(ArenaTab::Challenge);
    waitUntil("the rings", [this] { return shows("奖池："); });
    EXPECT_TRUE(shows("报名费：20000"));
    // The range ends two levels above the owner: for an owner of level 50 it reads 40-52.
    EXPECT_TRUE(shows(fmt::format("等级：40-{}", firstOwnerLevel + 2)));
    screenshot("arena_challenge");

    // One team, set up and withdrawn
    const int copper = game().role->copper;
    tap("Button_put");
    const auto centreOf = [this](const std::string& name) { return find(name).worldBounds().center(); };
    hold(centreOf("Button_money_plus"), 1.2);
    EXPECT_EQ(textOf("Label_money"), "100000");
    hold(centreOf("Button_money_minus"), 0.75);
    EXPECT_EQ(textOf("Label_money"), "80000");
    // The long hold runs the stake down, and one tap on plus then brings it to 20000, the sum that
    // setting up the ring costs below.
    hold(centreOf("Button_money_minus"), 2);
    tap("Button_money_plus");
    tap("Button_count_plus");
    tap("Button_count_minus");
    tap("Button_count_minus");
    EXPECT_EQ(textOf("Label_money"), "20000");
    EXPECT_EQ(textOf("Label_count"), "5");
    pickTeam(3);
    screenshot("challenge_formation");
    tap("Button_start");
    waitUntil("the own ring", [this] { return tryFind("Button_giveUp") != nullptr; });
    EXPECT_FALSE(tryFind("Button_put"));
    EXPECT_EQ(game().role->copper, copper - 20000);
    expectBothSidesAgree();
    tap("Button_giveUp");
    EXPECT_TRUE(shows("撤销擂台需要扣除20%手续费，是否确定撤销？"));
    tapText("确定");
    waitUntil("the withdrawal", [this] { return tryFind("Button_put") != nullptr; });
    // Withdrawing keeps 20% of the stake: of 20000 paid, 16000 come back and 4000 are lost.
    EXPECT_EQ(game().role->copper, copper - 4000);
    expectBothSidesAgree();

    // Three teams: the first mode's team goes with the switch
    tap("Button_put");
    pickTeam(1);
    tap("Button_15_unselected");
    EXPECT_TRUE(std::ranges::all_of(find<ChallengeFormation>().getFormation(), &Team::empty));
    // Each tap on start hands in one team and moves on to the next; the third sets up the ring.
    for (const int members : {2, 2, 1}) {
        pickTeam(members);
        tap("Button_start");
    }
    waitUntil("the own ring", [this] { return tryFind("Button_giveUp") != nullptr; });
    // The copy is held in a variable because the ring found in it is used in the lines that
    // follow.
    const localserver::World afterSetUp = world();
    const localserver::Ring* ownRing = localserver::findRing(afterSetUp, me);
    ASSERT_NE(ownRing, nullptr);
    EXPECT_EQ(ownRing->teams_size(), 3);
    EXPECT_EQ(ownRing->count(), 5);
    expectBothSidesAgree();

    // Attacking a one-team ring: its pool and the fee come back with a victory
    const auto cardOf = [this](const std::string& owner) -> engine::Node& {
        for (engine::Widget* card : findAll<engine::Widget>("Panel_ring")) {
            for (const engine::Node* child : card->children()) {
                if (const auto* label = dynamic_cast<const engine::Label*>(child); label && label->text() == owner)
                    return *card;
            }
        }
        throw std::runtime_error("no ring of " + owner);
    };
    const int beforeAttack = game().role->copper;
    tap(cardOf(oneTeamOwner).find<engine::Widget>("Button_attack"));
    // An attacker accepts the ring as it stands, so the switch to another mode and the stake
    // buttons are absent, as are the team tabs for a single team.
    EXPECT_FALSE(tryFind("Button_5_unselected") || tryFind("Button_money_plus") || tryFind("Button_team1"));
    EXPECT_EQ(textOf("Label_money"), "100000");
    EXPECT_EQ(textOf("Label_count"), "1");
    pickTeam(3);
    tap("Button_start");
    decide(true);
    waitUntil("the result card", BattleResult::isShown, 20);
    // The fee is paid on entry and returned with the victory, so the net gain is the pool of
    // 100000.
    EXPECT_EQ(game().role->copper, beforeAttack + 100000);
    expectBothSidesAgree();
    dismissResult();

    // Attacking a three-team ring bout by bout: won, lost, won, won
    waitUntil("the rings again", [&] { return shows(threeTeamOwner); });
    tap(cardOf(threeTeamOwner).find<engine::Widget>("Button_attack"));
    EXPECT_FALSE(tryFind("Button_15_unselected") || tryFind("Button_count_plus"));
    EXPECT_NE(tryFind("Button_team3"), nullptr);
    screenshot("challenge_formation_attack");
    for (const int members : {2, 2, 1}) {
        pickTeam(members);
        tap("Button_start");
    }
    // The losing team makes way for its side's next one and the winner stays. Team 1 beats 1 and
    // loses to 2; team 2 then beats 2 and 3.
    for (const bool win : {true, false, true, true}) decide(win);
    waitUntil("the result card", BattleResult::isShown, 20);
    std::vector<std::pair<int, int>> bouts;
    // Requests that name the player himself are left out. The last four are compared, because the
    // attack on the one-team ring comes before them.
    for (const auto& request : server().requestsOf<protocol::ArenaChallengeBattleRequest>())
        if (request.roleid() != me) bouts.emplace_back(request.myroundid(), request.animyroundid());
    EXPECT_THAT(std::vector(bouts.end() - 4, bouts.end()),
                testing::ElementsAre(std::pair(1, 1), std::pair(1, 2), std::pair(2, 2), std::pair(2, 3)));
    expectBothSidesAgree();
    dismissResult();

    tap("Button_record");
    EXPECT_FALSE(shows("积分："));
    // Two more records, one for each attack: the four bouts against three teams count as one.
    EXPECT_EQ(stored().arena().ringrecords_size(), ringRecords + 2);
    screenshot("arena_challenge_records");
    find<ArenaRecordPanel>().close();
    tap("Button_giveUp");
    tapText("确定");
    waitUntil("the withdrawal", [this] { return tryFind("Button_put") != nullptr; });
    expectBothSidesAgree();
}

}  // namespace
}  // namespace morvex
