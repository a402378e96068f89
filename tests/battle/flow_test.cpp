// A fight as the screens and the server see it: set-up, controls, end, reports and replies.
#include "client/battle/battle_result.h"
#include "client/battle/pick_ups.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "engine/ui/button.h"
#include "proto/battle_result.pb.h"
#include "tests/battle/duel.h"

namespace morvex {
namespace {

using namespace protocol;
using testing::ElementsAre;
using testing::HasSubstr;
using testkit::general;

// Stands in for the screen that opened the fight. Each callback notes its own name, so a test can
// tell which one was reached, how often and in what order.
struct Host : engine::Lifetime, BattleModule {
    void onBattleResultCallback(const Reply<BattleResultResponse>&) override { calls.push_back("camp"); }
    void onPersonalGangBattleResult(const Reply<GangPersonalBattleResultResponse>&) override {
        calls.push_back("county");
    }
    void onGangBattleResult(const Reply<GangBattleResultResponse>&) override { calls.push_back("city"); }
    std::vector<std::string> calls;
};

class Flow : public Duel {
protected:
    // The single defender means that one kill wins the fight. The 8 is the fight's id and comes
    // back as the id in battleData.
    Fight fightOf(Kind kind) {
        return {{dummy(), dummy(), dummy()},
                {dummy()},
                BATTLE_TYPE_PVP,
                kind,
                8,
                {.moduleObj = &host, .curRound = 2, .roundId = 2}};
    }

    // Picks the reports out of everything the client has sent, by the ending of the type name and
    // in sending order. It covers the whole test, so earlier fights are included.
    std::vector<ClientMessage> results() {
        std::vector<ClientMessage> sent = driver.server().requests();
        std::erase_if(sent, [](const ClientMessage& request) { return !request.type().ends_with("Result"); });
        return sent;
    }

    void giveUp() {
        driver.tap("Button_pause");
        driver.tap("Button_surrender");
    }

    Host host;
};

/// The type and fields of a request on one line, with its units left out.
std::string describe(const ClientMessage& envelope) {
    // Finding the message type by name lets one function print any report. The type must be linked
    // into the test: for an unknown name the lookup gives null, and the next call needs a real
    // type.
    const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
        "protocol." + envelope.type() + "Request");
    const std::unique_ptr<Message> body(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
    body->ParseFromString(envelope.body());
    return envelope.type() + " " + body->ShortDebugString();
}

TEST_F(Flow, GivingUpSendsTheMessageOfEachKindAtOnce) {
    const std::string lost = "result: false star: 0", data = " battleData { id: 8 mapId: 0 }";
    const std::pair<int, std::string> cases[] = {
        {RECRUIT, "ZMBattleResult " + lost + data},
        {UNIQUE, "ZMWYMJBattleResult " + lost + data + " battleType: 1 cfgGeneralId: 21"},
        {SOLUTION, "ZMWYMJFanJianResult " + lost + data + " battleType: 1 cfgGeneralId: 21"},
        {CAMP, "BattleResult " + lost + data + " campId: 10 roundId: 2"},
        {SINGEL_COUNTRY, "GangPersonalBattleResult win: false star: 0" + data + " cfgCityId: 22"},
        {GANG_COUNTRY, "GangBattleResult win: false star: 0" + data + " cfgCityId: 22 buildingId: 23"},
        {GANG_ROB, "GangRobResult " + lost + " robId: 19 level: 20"},
        {ARENA_RANK, "ArenaRankBattleResult " + lost + " animyId: 14"},
        {ARENA_TEN, "ArenaTenBattleResult " + lost + data + " roundId: 2"},
        {ARENA_CHALLENGE,
         "ArenaChallengeBattleResult " + lost + data + " type: 15 myRoundId: 17 animyRoundId: 18 roleId: 16"},
        {EVENT_BULLY, "BullyBattleResult " + lost + data + " eventId: 11"},
        {EVENT_GUARD, "GuardBattleResult " + lost + data + " eventId: 11 npcId: 12"},
        {EVENT_BOSS, "BossBattleResult " + lost + data + " eventId: 11 ownerId: 13"},
        {5, ""},
    };
    // Kind 5 has an empty expectation: giving up there sends no report at all.
    for (const auto& [kind, expected] : cases) {
        Fight fight = fightOf(static_cast<Kind>(kind));
        // From the sixth option on, the values count up from 10, so every number in the expected
        // text points to one option. If two were swapped, say campId and eventId, 11 would appear
        // where 10 belongs.
        fight.options = {&host, 2, 2, {}, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
        // The count taken before the fight tells a kind that sends nothing from one whose report
        // merely repeats the last.
        const size_t before = results().size();
        driver.start(fight);
        giveUp();
        // Three steps are far less than the second that a decided fight waits, so the report must
        // have left at once.
        driver.step(3);
        EXPECT_EQ(results().size() > before ? describe(results().back()) : "", expected);
    }
}

// Once the fight is won, the outcome stands: giving up during the wait neither sends a defeat nor
// adds a second report.
TEST_F(Flow, AWinReportsEveryUnitOnceASecondLaterThoughThePlayerGivesUpMeanwhile) {
    Fight fight = fightOf(ARENA_TEN);
    // A peer with wider ids than ours may give a general one beyond 32 bits; the fight keeps it whole.
    fight.attackers[0].set_id(3000000007);
    // The used skill, the automatic recovery and the wide id are set before staging, because the
    // fight takes its units from this data.
    fight.attackers[0].mutable_passthroughdata()->add_usedskill(4);
    fight.attackers[0].mutable_attributedata()->set_autohp(100);
    fight.attackers[0].mutable_attributedata()->set_automp(30);
    stage(fight);
    EXPECT_EQ(ally().id, 3000000007);
    wound(ally(), 400);
    // The report has to carry the attributes without the buff; the expected set below has no
    // armour.
    put(Buff::ARMOR_UP, ally(), {.value = 50});
    // Its haste comes after the blow that ends the fight.
    const auto finisher = BattleSkill::create(ally(), 1171, 1e6);
    finisher->target = {&foe()};
    finisher->actionEffectNormal();
    driver.wait(0.5);
    giveUp();
    // Half a second after the win nothing may have been sent, neither the win nor the surrender.
    EXPECT_TRUE(results().empty());
    driver.wait(3);

    const auto sent = driver.server().requestsOf<ArenaTenBattleResultRequest>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].result() && sent[0].star() == 3 && sent[0].battledata().attacker_size() == 3);
    const BattleMemberData& hero = sent[0].battledata().attacker(0);
    // The wound of 400 less the automatic recovery of 100 leaves 300 as damage, which agrees with
    // curHp 9700 of 10000.
    EXPECT_EQ(std::tuple(hero.ondamage(), hero.sort(), hero.figure(), hero.star(), hero.passthroughdata().usedskill(0)),
              std::tuple(300, 1, 1001, 1, 4));
    EXPECT_TRUE(
        toAttributes(hero.attributedata()) ==
        (Attributes{
            .hp = 10000, .curHp = 9700, .curMp = 230, .moveSpeed = 9, .atkSpeed = 2, .autoHp = 100, .autoMp = 30}));
    // The blow was for 1e6, but the reported damage stops at the unit's 10000 hit points.
    EXPECT_EQ(sent[0].battledata().defender(0).ondamage(), 10000);
}

TEST_F(Flow, StarsCountTheLossesOfAllWonRounds) {
    // Losses add up over the fights of this loop, and a win costs one star for each, down to one
    // star. The lost fight gives no stars and its three dead are not added: the totals after the
    // wins are 0, 1, 1, 2 and 4, hence 3, 2, 2, 1 and 1.
    for (const auto& [losses, stars] : {std::pair{0, 3}, {3, 0}, {1, 2}, {0, 2}, {1, 1}, {2, 1}}) {
        stage(fightOf(CAMP));
        // With three losses the attackers are all dead before the defender falls, so that fight is
        // already lost and the last kill cannot turn it.
        for (int slot = 1; slot <= losses; ++slot) kill(ally(slot), foe());
        kill(foe(), ally());
        EXPECT_EQ(std::pair(battle().result, battle().star), std::pair(stars > 0, stars));
    }
}

TEST_F(Flow, TheClockStandsStillInAPauseAndTimesOutAfterNinetySeconds) {
    driver.wait(1);
    EXPECT_TRUE(driver.shows("01:29"));
    battle().showPauseDialog();
    driver.wait(3);
    driver.tap("Button_resume");
    // One second before the pause and 89 after it make the full ninety. The three seconds of the
    // pause must not count, or the fight would have ended by now.
    driver.wait(89);
    EXPECT_TRUE(driver.shows("00:00") && !battle().isEnd);
    driver.wait(0.2);
    // Running out of time is a defeat for the attacker, even though nobody has died.
    EXPECT_THAT(describe(results().at(0)), HasSubstr("result: false star: 0 battleData { id: 0 mapId: 0 }"));
}

TEST_F(Flow, TheReplyReachesTheScreenAtOnceOrAfterTheWalkOff) {
    const auto play = [&](Kind kind, auto reply, bool isEnded, bool wins) {
        reply.set_isended(isEnded);
        // The reply is scripted before the fight starts, so that it is waiting when the report
        // goes out.
        driver.server().scriptReply(reply);
        stage(fightOf(kind));
        host.calls.clear();
        wins ? kill(foe(), ally()) : battle().surrender();
        // Long enough for a win's report, which leaves after a second, but too short for the
        // walk-off.
        driver.wait(1.3);
    };
    // The screen hears at once when the reply says that everything has ended, or when the fight
    // was lost. Only the last case, a win with more to come, makes the units walk off first.
    play(CAMP, BattleResultResponse(), true, true);
    EXPECT_THAT(host.calls, ElementsAre("camp"));
    play(GANG_COUNTRY, GangBattleResultResponse(), false, false);
    EXPECT_THAT(host.calls, ElementsAre("city"));
    play(SINGEL_COUNTRY, GangPersonalBattleResultResponse(), false, true);
    driver.wait(1.6);
    // The attacker has passed x 1200 and the callback is still held back; it comes within the next
    // 0.3 seconds.
    EXPECT_TRUE(host.calls.empty() && ally().position().x > 1200);
    driver.wait(0.3);
    EXPECT_THAT(host.calls, ElementsAre("county"));
}

TEST_F(Flow, ARefusedResultClosesTheFight) {
    // Both kinds close the fight without calling the screen, but just the camp fight shows the
    // error text.
    for (const auto& [kind, type] : {std::pair{CAMP, "BattleResult"}, {ARENA_RANK, "ArenaRankBattleResult"}}) {
        driver.server().script(type, {.errorCode = "REQUEST_PARAM_INVALID"});
        stage(fightOf(kind));
        // One attacker dies before the win, so that a death count kept by mistake would not read 0
        // afterwards.
        kill(ally(), foe());
        kill(foe(), ally(2));
        driver.wait(1.3);
        EXPECT_EQ(driver.shows(ErrorCode("REQUEST_PARAM_INVALID")), kind == CAMP);
        EXPECT_TRUE(!screens::shown().battleMain && game().battleDeadCount == 0 && host.calls.empty());
    }
}

TEST_F(Flow, AFightWhoseAnswerNeverComesLetsThePlayerGo) {
    // The limit lies between 64 and 65.2 seconds. It closes the fight unless the result card is
    // open, in which case the fight stays.
    for (const bool cardIsShown : {false, true}) {
        stage(fightOf(CAMP));
        battle().surrender();
        if (cardIsShown) BattleResult::show(false, 0, CAMP, {}, battle(), [] {});
        driver.wait(64);
        EXPECT_TRUE(screens::shown().battleMain);
        driver.wait(1.2);
        EXPECT_EQ(static_cast<bool>(screens::shown().battleMain), cardIsShown);
    }
}

TEST_F(Flow, SlotsGoBySortAndTheWalkInByWhoIsThere) {
    // Starts the fight through the driver instead of stage, which would move the units to the
    // test's own row and hide where the walk-in puts them.
    const auto line = [&](std::vector<testkit::Member> attackers, std::vector<testkit::Member> defenders) {
        for (auto* side : {&attackers, &defenders})
            std::ranges::for_each(*side, [](auto& member) { member.clear_cast(); });
        driver.startFighting({attackers, defenders});
        return std::pair(ally().position(), foe().position());
    };
    // The general given first ends up in the second slot. With equal line-ups the two sides mirror
    // each other about x 640: 288 and 992.
    EXPECT_EQ(line({general(1006), general(1001)}, {general(1001)}), std::pair(Vec2{288, 352}, Vec2{992, 352}));
    EXPECT_EQ(std::pair(ally(2).cfgId, ally(2).position()), std::pair(1006, Vec2{160, 240}));
    // With 1038 on the attacking side alone, both front units stand 64 further right; with one on
    // each side the shift is gone.
    EXPECT_EQ(line({general(1038)}, {general(1001)}), std::pair(Vec2{352, 352}, Vec2{1056, 352}));
    EXPECT_EQ(line({general(1038)}, {general(1038)}), std::pair(Vec2{288, 352}, Vec2{992, 352}));

    // Looked up by its second skill rather than by a fixed id; the result is dereferenced, so the
    // table must hold such a general.
    const int charger = cfg().general.findIf([](const auto& row) { return row.skills[1] == 1160; })->id;
    EXPECT_EQ(line({general(charger)}, {general(charger)}), std::pair(Vec2{610, 352}, Vec2{670, 352}));
    EXPECT_TRUE(ally().findBuff(Buff::PHY_ATT_UP) && foe().findBuff(Buff::MAG_ATT_UP));
}

TEST_F(Flow, SpeedOutlivesTheFightAndAutoBattleNeedsThreeStars) {
    driver.tap("Button_speed");
    Fight fight = fightOf(CAMP);
    fight.type = BATTLE_TYPE_PVE;
    fight.defenders = {dummy(3001)};
    fight.options.campId = 7;
    game().role->campData.assign(1, {});
    // A reference into the vector, so later changes to the stars reach the game directly. It holds
    // only as long as campData is not resized.
    CampRecord& record = game().role->campData[0];
    record.id = 7;
    record.star = 2;
    // The speed chosen in the fixture's first fight must carry over, as it is kept in the game and
    // not in the fight.
    driver.start(fight);
    EXPECT_TRUE(driver.shows("X 1.5"));
    driver.tap("Button_speed");
    driver.tap("Button_auto");
    EXPECT_TRUE(driver.shows("三星通关可开启自动战斗") && !game().autoBattle && game().battlePlaySpeed == 1);

    driver.wait(1.2);
    record.star = 3;
    driver.start(fight);
    driver.tap("Button_auto");
    // Started once more to show that automatic battle, too, survives into the next fight, where
    // its button already shows the other image.
    driver.start(fight);
    EXPECT_TRUE(game().autoBattle);
    EXPECT_EQ(driver.find<engine::Button>("Button_auto").image(), "autoBattleCancle.png");
}

TEST_F(Flow, BadLineUpsAreLoggedAndStillEnd) {
    // Of seven attackers five are taken. Of five defenders the unknown general and the one without
    // hit points are dropped, which leaves three. The other faults, such as an unknown skill or a
    // defence that is not a number, do not cost the unit its place.
    Fight fight{std::vector(7, general(1001)), std::vector(5, general(1002, 1))};
    fight.defenders[0].set_cfgid(999);
    fight.defenders[1].mutable_attributedata()->set_hp(0);
    fight.defenders[2].mutable_attributedata()->set_atkspeed(0);
    fight.defenders[2].mutable_skilldata(0)->set_cfgskillid(999);
    fight.defenders[3].mutable_attributedata()->set_phydef(NAN);
    fight.attackers[0].mutable_skilldata(1)->set_cfgskillid(1072);
    fight.id = -3;
    driver.start(fight);
    EXPECT_EQ(std::pair(battle().attSize, battle().defSize), std::pair(5, 3));
    // Whatever the bad numbers do to the damage, the fight must come to exactly one report within
    // the limit.
    driver.waitUntil(
        "the report", [&] { return results().size() == 1; }, 60);
    for (const char* line :
         {"line-up of 7", "999 is left out", "no hit points", "no action period", "skill 999", "cannot cast"})
        EXPECT_THAT(driver.log(), HasSubstr(line));

    // With nobody to fight, the attackers win.
    driver.start({{general(1001)}, {}});
    driver.wait(1.2);
    EXPECT_THAT(describe(results().at(1)), HasSubstr("result: true"));
}

TEST_F(Flow, AFightClosedAtAnyMomentLeavesNothingBehind) {
    // Counts nodes, armed timers and message handlers. The wait comes first so that releases still
    // under way can finish.
    const auto census = [&] {
        driver.wait(0.5);
        return std::tuple(engine::Node::liveCount(), engine::director().scheduler().armedCount(),
                          dispatcher().handlerCount());
    };
    engine::director().random().drawFrom({});
    // The fixture has already started a fight; it is closed first, so the baseline is the state
    // without one.
    battle().close();
    const auto before = census();
    // The moments run from the very start to well into the fight, since each stage may have other
    // nodes and timers alive.
    for (const double seconds : {0.0, 1.0, 7.3, 16.0}) {
        Fight fight = testkit::evenFight();
        fight.options = {};
        driver.start(fight);
        driver.wait(seconds);
        battle().close();
        EXPECT_EQ(census(), before) << seconds;
    }
    EXPECT_TRUE(!screens::shown().battleMain && results().empty());
}

// Not built on the fixture, because the driver must receive its own monster and chest tables
// before a fight starts. The monster's itemChest 5 matches the itemAwardId of all three chest
// rows.
TEST(Chests, DropByTheirRatesAndAreReportedInTheOrderPicked) {
    FightDriver driver(
        {{"cfg_monster", R"({"3001": {"name": "", "figure": 3001, "type": 1, "att_distance": 9, "itemChest": "5"}})"},
         {"cfg_item_chest", R"({"1": {"id": 1, "itemAwardId": 5, "type": 1, "itemId": 10001, "amount": 2, "rate": 0.2},
                                               "2": {"id": 2, "itemAwardId": 5, "type": 1, "itemId": 0, "amount": 0, "rate": 0.2},
                                               "3": {"id": 3, "itemAwardId": 5, "type": 2, "itemId": 20001, "amount": 1, "rate": 0.2}})"}});
    Battle& battle = driver.startFighting({{dummy()},
                                           std::vector(5, dummy(3001)),
                                           BATTLE_TYPE_PVE,
                                           CAMP,
                                           0,
                                           {.curRound = 3, .roundId = 3, .totalRound = 3, .treasureNum = 40}});
    int slot = 0;
    // The three rates of 0.2 are laid end to end. 0.1 falls into the first and 0.5 into the third,
    // 0.7 lies beyond all of them, and 0.2, the edge of the first, yields no item either. So two
    // of the four kills drop something.
    for (const double drawn : {0.1, 0.2, 0.7, 0.5}) {
        driver.fixDraws(drawn);
        EXPECT_TRUE(driver.defender(++slot).childByTag(50));
        driver.defender(slot).onReDamage(driver.attacker(), DAMAGE_HOLY, 1e6);
    }
    driver.wait(1);
    // The 40 treasures brought along plus the two chests now lying there.
    EXPECT_TRUE(driver.shows("42"));
    // The second drop is picked first, which is why 20001 leads the report; the chest left lying
    // is added when the fight ends.
    driver.tap(*battle.rewardTable.at(1));
    // Above the summed rates of 0.6, so the last kill drops nothing.
    driver.fixDraws(0.9);
    driver.defender(5).onReDamage(driver.attacker(), DAMAGE_HOLY, 1e6);
    driver.wait(1.2);

    const auto report = driver.server().requestsOf<BattleResultRequest>().at(0);
    ASSERT_EQ(report.itemlist_size(), 2);
    EXPECT_EQ(report.itemlist(0).ShortDebugString(), "type: 2 cfgId: 20001 amount: 1");
    EXPECT_EQ(report.itemlist(1).cfgid(), 10001);
    EXPECT_EQ(report.battledata().attacker(0).attributedata().curmp(), kPowerFull);
}

}  // namespace
}  // namespace morvex
