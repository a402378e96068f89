#include <gmock/gmock.h>

#include "localserver/rules/event_fights.h"
#include "localserver/rules/events.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/mail.h"
#include "localserver/rules/refusal.h"
#include "tests/support/tables.h"

namespace localserver {
namespace {

using tables::EventType;

std::string refusalOf(const std::function<void()>& rule) {
    try {
        rule();
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return "";
}

TEST(EventPace, EveryKindThatSuitsTheLordComesRoundWithinAShortSessionAndEndsOnTime) {
    struct Case {
        int level;
        bool inGuild;
        std::set<int> kinds;
    };
    const tables::Config& cfg = testkit::packTables();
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
        for (Millis now = 0; now <= 20 * kMinute; now += kGameHour, period = period % 12 + 1) {
            moveEventsOn(lord, period, now, dice);
            std::set<int> open;
            for (const protocol::AdEventData& event : lord.role().adevent()) {
                if (!lives.contains(event.id())) lives[event.id()] = {now, 0};
                if (event.status() == tables::kEventEnded) {
                    if (lives[event.id()].second == 0) lives[event.id()].second = now;
                    continue;
                }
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
            if (life.second != 0) {
                EXPECT_EQ(life.second - life.first, 3 * kGameHour) << id;
            }
        }
    }
}

TEST(BossRules, FightsShareOnePoolAndAGoneBossTakesItsInvitationsAndMarksAlong) {
    const tables::Config& cfg = testkit::packTables();
    World world;
    Lord& finder = addLord(cfg, world, "ann", "伯符", 1004, 0);
    Lord& mate = addLord(cfg, world, "bob", "仲谋", 1004, 0);
    finder.mutable_role()->set_level(30);
    const int finderId = finder.role().roleid();
    const int eventId = openEvent(finder, EventType::kBossAttack, 1, 0).id();

    EXPECT_EQ(refusalOf([&] { bossOf(cfg, world, mate, finderId, eventId, 0); }), "EVENT_NOT_FOUND");
    sendInvitation(mate, 0, eventId, finderId, "伯符");
    BossState& boss = bossOf(cfg, world, mate, finderId, eventId, 0);
    const double hp = boss.hp();
    EXPECT_EQ(boss.armyid(), 5000202);
    ASSERT_GT(hp, 1000);

    EXPECT_EQ(strike(world, boss, mate, hp * 0.25), static_cast<int>(hp * 0.25 + 0.5));
    EXPECT_EQ(strike(world, boss, finder, hp), static_cast<int>(hp - static_cast<int>(hp * 0.25 + 0.5) + 0.5));
    EXPECT_EQ(boss.killerid(), finderId);
    EXPECT_EQ(finder.role().adevent(0).status(), tables::kEventEnded);
    EXPECT_EQ(strike(world, boss, mate, 500), 0) << "a fallen boss takes no more damage";
    const auto ranking = rankingOf(boss);
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0]->name(), "伯符");
    EXPECT_EQ(ranking[0]->damage() + ranking[1]->damage(), static_cast<int>(hp + 0.5));

    // Its final ranking stays on show until its time is up.
    fighterOf(boss, mate).add_fallen(7);
    protocol::EventBossUsedGeneral& mark = *mate.mutable_role()->add_eventbossusedgeneral();
    mark.set_eventid(eventId);
    mark.set_generalid(7);
    const Millis closesAt = boss.closesat();
    dropGoneBosses(world, closesAt - 1);
    EXPECT_EQ(bossOf(cfg, world, mate, finderId, eventId, closesAt - 1).killerid(), finderId);
    dropGoneBosses(world, closesAt);
    EXPECT_EQ(world.recruit().bosses_size(), 0);
    EXPECT_EQ(mate.role().eventbossusedgeneral_size(), 0);
    EXPECT_FALSE(isInvited(mate, finderId, eventId));
    // Without an invitation, to an event that has ended: the first refusal is the one that counts.
    EXPECT_EQ(refusalOf([&] { bossOf(cfg, world, mate, finderId, eventId, closesAt); }), "EVENT_NOT_FOUND");
    EXPECT_EQ(refusalOf([&] { bossOf(cfg, world, finder, finderId, eventId, closesAt); }), "EVENT_HAS_CLOSE");
}

}  // namespace
}  // namespace localserver
