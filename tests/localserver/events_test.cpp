/*
 * Follows a lord's timed events through their life and then the shared fights against an event's
 * boss. The first test drives moveEventsOn with a clock of its own; the boss tests open events,
 * let a second lord in by invitation, strike or fight, and finally call dropGoneBosses with chosen
 * times. A boss is reached through its finder's role id together with the event id, and both are
 * needed because two finders may use the same event id. Times are passed in as arguments, so
 * nothing here waits.
 */
#include <gmock/gmock.h>

#include "localserver/handlers/ad_events.h"
#include "localserver/rules/event_fights.h"
#include "localserver/rules/events.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/mail.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"
#include "proto/ad_event.pb.h"
#include "proto/battle_result.pb.h"
#include "tests/support/handler_test.h"

namespace localserver {
namespace {

using namespace protocol;
using tables::EventType;

using EventsTest = testkit::HandlerTest;

TEST_F(EventsTest, EveryKindThatSuitsTheLordComesRoundWithinAShortSessionAndEndsOnTime) {
    struct Case {
        int level;
        bool inGuild;
        std::set<int> kinds;
    };
    // Level 60 meets kind 6 only with a guild; at 12 just kinds 1 and 2 come, and at 5 none, even
    // with a guild.
    for (const Case& row : {Case{60, true, {1, 2, 4, 5, 6, 8}}, Case{60, false, {1, 2, 4, 5, 8}},
                            Case{12, true, {1, 2}}, Case{5, true, {}}}) {
        SCOPED_TRACE(row.level * 10 + row.inGuild);
        World world;
        Lord& lord = addLord(cfg, world, "ann", "伯符", 1004, 0);
        lord.mutable_role()->set_level(row.level);
        lord.mutable_role()->set_gangid(row.inGuild ? 1000001 : 0);
        Dice dice(7);
        std::map<int, Millis> firstMet;                  // by kind
        std::map<int, std::pair<Millis, Millis>> lives;  // by event: opened, seen ended
        int period = 1;
        // Steps one game hour at a time, the period running from 1 to 12 and then back to 1, so
        // openings and endings are seen to the exact game hour.
        for (Millis now = 0; now <= 20 * kMinute; now += kGameHour, period = period % 12 + 1) {
            moveEventsOn(lord, period, now, dice);
            std::set<int> open;
            for (const protocol::AdEventData& event : lord.role().adevent()) {
                if (!lives.contains(event.id())) lives[event.id()] = {now, 0};
                if (event.status() == tables::kEventEnded) {
                    // Only the first sight of the ended state counts, as an ended event may stay
                    // in the list for later steps.
                    if (lives[event.id()].second == 0) lives[event.id()].second = now;
                    continue;
                }
                // insert reports false when an open event of this kind was already met in the same
                // step.
                EXPECT_TRUE(open.insert(event.type()).second) << "two of one kind at once";
                firstMet.try_emplace(event.type(), now);
            }
        }
        std::set<int> met;
        for (const auto& [kind, when] : firstMet) {
            met.insert(kind);
            EXPECT_LE(when, 12 * kMinute) << kind;
        }
        EXPECT_EQ(met, row.kinds);
        for (const auto& [id, life] : lives) {
            // An event still open when the 20 minutes are up has no end recorded and is left out.
            if (life.second != 0) {
                EXPECT_EQ(life.second - life.first, 3 * kGameHour) << id;
            }
        }
    }
}

TEST_F(EventsTest, BossFightsShareOnePoolAndAGoneBossTakesItsInvitationsAndMarksAlong) {
    World world;
    Lord& finder = addLord(cfg, world, "ann", "伯符", 1004, 0);
    Lord& mate = addLord(cfg, world, "bob", "仲谋", 1004, 0);
    finder.mutable_role()->set_level(30);
    const int finderId = finder.role().roleid();
    const int eventId = openEvent(finder, EventType::kBossAttack, 1, 0).id();

    // Another lord's event is out of reach until its invitation has arrived; the same call
    // succeeds right after it.
    EXPECT_EQ(refusalOf([&] { bossOf(cfg, world, mate, finderId, eventId, 0); }), "EVENT_NOT_FOUND");
    sendInvitation(mate, 0, eventId, finderId, "伯符");
    BossState& boss = bossOf(cfg, world, mate, finderId, eventId, 0);
    const double hp = boss.hp();
    EXPECT_EQ(boss.armyid(), 5000202);
    ASSERT_GT(hp, 1000);

    EXPECT_EQ(strike(world, boss, mate, hp * 0.25), static_cast<int>(hp * 0.25 + 0.5));
    // The blow is worth the whole pool but counts only for what is left. With 1001 hit points the
    // mate's quarter counts as 250 and this one as 751, so the two add up to the full 1001.
    EXPECT_EQ(strike(world, boss, finder, hp), static_cast<int>(hp - static_cast<int>(hp * 0.25 + 0.5) + 0.5));
    EXPECT_EQ(boss.killerid(), finderId);
    EXPECT_EQ(finder.role().adevent(0).status(), tables::kEventEnded);
    EXPECT_EQ(strike(world, boss, mate, 500), 0) << "a fallen boss takes no more damage";
    const auto ranking = rankingOf(boss);
    ASSERT_EQ(ranking.size(), 2u);
    // Three quarters of the damage put the finder first, though the mate struck before him.
    EXPECT_EQ(ranking[0]->name(), "伯符");
    EXPECT_EQ(ranking[0]->damage() + ranking[1]->damage(), static_cast<int>(hp + 0.5));

    // Its final ranking stays on show until its time is up.
    fighterOf(boss, mate).add_fallen(7);
    protocol::EventBossUsedGeneral& mark = *mate.mutable_role()->add_eventbossusedgeneral();
    mark.set_eventid(eventId);
    mark.set_generalid(7);
    const Millis closesAt = boss.closesat();
    // The closing time itself is already too late: one millisecond earlier the boss is still
    // there, at closesAt it is gone together with the mark and the invitation.
    dropGoneBosses(world, closesAt - 1);
    EXPECT_EQ(bossOf(cfg, world, mate, finderId, eventId, closesAt - 1).killerid(), finderId);
    dropGoneBosses(world, closesAt);
    EXPECT_EQ(world.recruit().bosses_size(), 0);
    EXPECT_EQ(mate.role().eventbossusedgeneral_size(), 0);
    EXPECT_FALSE(isInvited(mate, finderId, eventId));
    // Without an invitation, to an event that has ended: the first refusal is the one that counts.
    EXPECT_EQ(refusalOf([&] { bossOf(cfg, world, mate, finderId, eventId, closesAt); }), "EVENT_NOT_FOUND");
    // The finder needs no invitation and so gets as far as the check for an ended event.
    EXPECT_EQ(refusalOf([&] { bossOf(cfg, world, finder, finderId, eventId, closesAt); }), "EVENT_HAS_CLOSE");
}

// Event ids are counted per lord, so the lord's own boss and one he was invited to may carry the same id.
TEST_F(EventsTest, TwoFindersBossesUnderOneEventIdKeepAndDropOnlyTheirOwnFallen) {
    server.game.edit("ann", [&](Context& context) {
        addAdEventHandlers(router);
        World& world = context.world();
        Lord& ann = addLord(cfg, world, "ann", "伯符", 1004, context.now);
        Lord& bob = addLord(cfg, world, "bob", "仲谋", 1004, context.now);
        ann.mutable_role()->set_level(30);
        bob.mutable_role()->set_level(30);
        const int annId = ann.role().roleid();
        const int bobId = bob.role().roleid();
        // Hers came a minute earlier, so his outlasts it.
        const int eventId = openEvent(ann, EventType::kBossAttack, 1, context.now - kMinute).id();
        // The next event takes the number after lastid, so this makes his event share the number
        // of hers; the assertion below guards that.
        bob.set_lastid(eventId - 1);
        ASSERT_EQ(openEvent(bob, EventType::kBossAttack, 1, context.now).id(), eventId);
        sendInvitation(ann, context.now, eventId, bobId, "仲谋");
        const int first = ann.role().generalsdata(0).id();

        // `fallen` fall against the boss of that finder; the others of the team stand.
        const auto fight = [&](int ownerId, const std::vector<int>& team, const std::vector<int>& fallen) {
            BossBattleRequest start;
            start.set_eventid(eventId);
            start.set_ownerid(ownerId);
            start.set_generalid1(team.at(0));
            if (team.size() > 1) start.set_generalid2(team.at(1));
            BattleData battle = ask<BossBattleResponse>(context, start).battledata();
            for (BattleMemberData& member : *battle.mutable_attacker()) {
                member.mutable_attributedata()->set_curhp(std::ranges::count(fallen, member.id()) > 0 ? 0 : 1);
            }
            BossBattleResultRequest end;
            end.set_eventid(eventId);
            end.set_ownerid(ownerId);
            *end.mutable_battledata() = battle;
            ask<BossBattleResultResponse>(context, end);
        };
        // Gathers which general is marked against which finder's boss, without regard to the order
        // of the marks.
        const auto marks = [&] {
            std::set<std::pair<int, int>> kept;  // finder, general
            for (const EventBossUsedGeneral& mark : ann.role().eventbossusedgeneral()) {
                EXPECT_EQ(mark.eventid(), eventId);
                kept.insert({mark.ownerid(), mark.generalid()});
            }
            return kept;
        };
        const int second = addUnit(cfg, ann, 1005)->id();

        // Who fell against her own boss may still go against his, and is marked for that one alone.
        fight(annId, {first}, {first});
        // The first general has already fallen against her own boss and is let in again here; the
        // second stands, and so gets no mark.
        fight(bobId, {first, second}, {first});
        EXPECT_EQ(marks(), (std::set<std::pair<int, int>>{{annId, first}, {bobId, first}}));
        BossBattleRequest again;
        again.set_eventid(eventId);
        again.set_generalid1(first);
        // Marked under both finders by now, the general is turned away from either boss.
        for (const int ownerId : {annId, bobId}) {
            again.set_ownerid(ownerId);
            EXPECT_EQ(refusalOf([&] { ask<BossBattleResponse>(context, again); }), "REQUEST_PARAM_INVALID");
        }

        // Her boss goes, and takes only its own marks along.
        const Millis annCloses = bossOf(cfg, world, ann, annId, eventId, context.now).closesat();
        // Both times are read while the bosses still exist. Hers has to be the earlier one, or the
        // next call would take both bosses at once.
        const Millis bobCloses = bossOf(cfg, world, ann, bobId, eventId, context.now).closesat();
        ASSERT_LT(annCloses, bobCloses);
        dropGoneBosses(world, annCloses);
        EXPECT_EQ(marks(), (std::set<std::pair<int, int>>{{bobId, first}}));
        dropGoneBosses(world, bobCloses);
        EXPECT_TRUE(marks().empty());
    });
}

}  // namespace
}  // namespace localserver
