/*
 * These tests check the world that a seeded server makes and how it lives on: its lords, guilds,
 * ladder, rings, cities, chat and shared text rules. A small helper runs a real server on its own
 * folder and moves its clock by polling, and tests then inspect copies of the world. Some tests
 * skip the clock and call the rule functions on such a copy or on an empty world. Serialized
 * society and chat serve as fingerprints, to show that equal seeds and equal steps give equal
 * results and that a restart keeps what was made.
 */
#include <fmt/format.h>

#include "localserver/local_server.h"
#include "localserver/rules/chat.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/teams.h"
#include "localserver/world/life.h"
#include "localserver/world/society.h"
#include "localserver/world/talk.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_editing.h"

namespace localserver {
namespace {

using testing::Contains;
using testing::Each;
using testing::Ge;
using testing::Le;

constexpr Millis kNoon = 20'000 * kDay + 12 * 60 * kMinute;

/// A server of its own folder and seed, started at noon. Only one at a time listens on the test's ports.
struct Server {
    explicit Server(std::uint32_t seed, const tables::Config& tables = testkit::packTables()) : cfg(tables) {
        options.seed = seed;
        start();
    }

    // Also used to restart. The old server goes first, since the new one needs the same ports.
    // Folder and clock are kept, so the new server finds the stored world and goes on from the
    // same time.
    void start() {
        server.reset();
        server.emplace(cfg, options);
        server->game.poll(now);
    }

    /// Lets the time pass in polls of ten minutes.
    void pass(Millis time) {
        // A pass of 25 minutes polls at 10, 20 and 25 minutes, so the last poll falls exactly on
        // the end. A pass of no time polls nothing.
        for (const Millis end = now + time; now < end;) server->game.poll(now = std::min(end, now + 10 * kMinute));
    }

    World world() { return testkit::worldOf(server->game); }

    const tables::Config& cfg;
    // Members are built in this order and destroyed in reverse: the options need the folder's
    // path, and the server is gone before the folder it writes to.
    testkit::TempFolder folder;
    Options options = testkit::serverOptions(folder.path());
    std::optional<LocalServer> server;
    Millis now = kNoon;
};

std::string chatOf(const World& world) {
    std::string text;
    for (const ChatLine& line : world.chat()) text += line.SerializeAsString();
    return text;
}

// Covers the society and the server-played lords. Human lords and the chat are left out, so those
// need checks of their own.
std::string societyOf(const World& world) {
    std::string text = world.society().SerializeAsString();
    for (const Lord* lord : serverLords(world)) text += lord->SerializeAsString();
    return text;
}

TEST(World, LordsHaveRealGeneralsAndTeamsThatFightAtTheirStrength) {
    Server server(7);
    const World world = server.world();
    const tables::Config& cfg = testkit::packTables();
    const std::vector<const Lord*> lords = serverLords(world);
    ASSERT_EQ(lords.size(), 300u);

    // Names and levels are gathered in sets: as many names as lords means that no two share one,
    // and the ends of the level set give the lowest and highest.
    std::set<std::string> names;
    std::set<int> levels;
    int equipped = 0;
    for (const Lord* lord : lords) {
        const protocol::RoleData& role = lord->role();
        names.insert(role.name());
        levels.insert(role.level());
        EXPECT_LT(role.roleid(), 1'000'001);
        ASSERT_GE(role.generalsdata_size(), 3) << role.name();
        for (const protocol::GeneralData& general : role.generalsdata()) {
            EXPECT_EQ(general.name(), cfg.general.at(general.cfgid()).name);
            EXPECT_THAT(general.level(), testing::AllOf(Ge(1), Le(role.level())));
            EXPECT_THAT(general.star(), testing::AllOf(Ge(1), Le(5)));
            equipped += general.equipweapon() != 0;
        }
        // The defence team is his strongest five, and fights at the levels and power that his snapshot shows.
        const LineUp team = defenceLineUp(cfg, *lord);
        // A lord with three or four generals fields them all, so five is a ceiling and not a fixed
        // size.
        ASSERT_EQ(team.size(), std::min<int>(5, role.generalsdata_size()));
        const protocol::RoleData snapshot = snapshotOf(cfg, *lord, server.now);
        int teamPower = 0;
        for (const protocol::BattleMemberData& member : team) {
            const protocol::GeneralData& unit = unitOf(*lord, member.id());
            EXPECT_EQ(member.level(), unit.level());
            EXPECT_EQ(member.attributedata().hp(), describeUnit(cfg, *lord, unit).attributedata().hp());
            // The power is added up from the units actually in the line-up, then compared with the
            // power worked out from the stored formation, so the two ways of reading a team must
            // agree.
            teamPower += describeUnit(cfg, *lord, unit).power();
        }
        EXPECT_EQ(powerOf(cfg, *lord, unitIdsOf(role.arenaformation())), teamPower);
        // The snapshot's power is at least that of the defence team, and the check leaves room for
        // it to be more.
        EXPECT_LE(teamPower, snapshot.power());
    }
    EXPECT_EQ(names.size(), lords.size());
    const std::vector<const Lord*> top = lordsByPoints(world, 10);
    ASSERT_EQ(top.size(), 10u);
    EXPECT_TRUE(
        std::ranges::is_sorted(top, std::greater<>(), [](const Lord* lord) { return lord->role().integral(); }));
    EXPECT_LE(*levels.begin(), 3);
    EXPECT_GE(*levels.rbegin(), 65);
    EXPECT_GT(equipped, 100);
    // These generals may be free in this world. If one has a master, that master has to be a
    // server-played lord.
    for (const int id : {1010, 1021, 1035}) {
        if (const Lord* master = masterOf(world, id)) {
            EXPECT_TRUE(isServerPlayed(*master));
        }
    }
}

TEST(World, GuildsLadderAndRingsKeepTheirRules) {
    Server server(7);
    const World world = server.world();
    const auto& guilds = world.society().guilds();
    ASSERT_EQ(guilds.size(), 24);
    std::set<std::string> names;
    int members = 0;
    for (const Guild& guild : guilds) {
        names.insert(guild.name());
        EXPECT_GE(guild.id(), kFirstGuildId);
        EXPECT_FALSE(guild.announce().empty());
        EXPECT_LE(guild.members_size(), memberCap(guild));
        // Exactly one leader: none would leave the guild without a head, and two would make the
        // lookup of the leader ambiguous.
        EXPECT_EQ(std::ranges::count(guild.members(), kLeader, &GuildMember::authority), 1) << guild.name();
        for (const GuildMember& member : guild.members()) {
            // Membership is stored on both sides. Here each member's lord must point back to the
            // guild, and a later loop checks the other direction, from the lord to the guild's
            // list.
            EXPECT_EQ(roleOf(world, member.roleid()).role().gangid(), guild.id());
            EXPECT_GE(roleOf(world, member.roleid()).role().level(), 25);
        }
        ASSERT_EQ(guild.levels_size(), kBuildings);
        for (int building = 0; building < kBuildings; ++building) {
            EXPECT_THAT(guild.levels(building), testing::AllOf(Ge(1), Le(kTopBuildingLevel)));
            // Durability is bounded by the building's level: at level 3 it may be anything from 0
            // to 300.
            EXPECT_THAT(guild.durability(building), testing::AllOf(Ge(0), Le(100 * guild.levels(building))));
        }
        EXPECT_LE(guild.money(), fundsCap(guild));
        for (const int material : {guild.wood(), guild.iron(), guild.stone()}) EXPECT_LE(material, materialCap(guild));
        members += guild.members_size();
    }
    EXPECT_EQ(names.size(), 24u);
    EXPECT_GT(members, 100);
    std::size_t guards = 0;
    for (const Guild& guild : guilds) {
        const Lord& leader = leaderOf(world, guild);
        EXPECT_EQ(findMember(guild, leader.role().roleid())->authority(), kLeader);
        // Guards are added up guild by guild as its leader sees them, and together they must
        // exceed a quarter of the members.
        guards += guardsOfGuild(world, leader).size();
    }
    EXPECT_GT(guards, static_cast<std::size_t>(members / 4));
    for (const Lord* lord : serverLords(world)) {
        // A guild id of zero means no guild, so such lords are skipped.
        if (const int guildId = lord->role().gangid()) {
            EXPECT_NE(findMember(*findGuild(world, guildId), lord->role().roleid()), nullptr);
        }
    }

    const auto& ladder = world.society().ladder();
    EXPECT_GT(ladder.size(), 100);
    // A set drops repeats, so equal sizes prove that nobody stands on the ladder twice.
    EXPECT_EQ(std::set<int>(ladder.begin(), ladder.end()).size(), static_cast<std::size_t>(ladder.size()));
    for (const int roleId : ladder) EXPECT_GE(roleOf(world, roleId).role().level(), 10);
    // It begins in the order of strength.
    const auto strength = [&](int roleId) {
        const Lord& lord = roleOf(world, roleId);
        return powerOf(testkit::packTables(), lord, unitIdsOf(lord.role().arenaformation()));
    };
    // Neighbours may be equally strong, but nobody may stand below a weaker lord.
    for (int rank = 1; rank < ladder.size(); ++rank) EXPECT_GE(strength(ladder[rank - 1]), strength(ladder[rank]));
    // A newcomer is placed by his own strength: above the first lord who is weaker.
    World placed = world;
    Lord& middle = roleOf(placed, ladder[ladder.size() / 2]);
    Lord& newcomer =
        addLord(testkit::packTables(), placed, "ann", "安", testkit::packTables().general.at(1018).icon, kNoon);
    *newcomer.mutable_role()->mutable_generalsdata() = middle.role().generalsdata();
    // The formation refers to generals by id, so it works for the newcomer because he was given
    // the same generals. He is now exactly as strong as the middle lord.
    newcomer.mutable_role()->set_arenaformation(middle.role().arenaformation());
    const int rank = enterLadderByStrength(testkit::packTables(), placed, newcomer.role().roleid());
    EXPECT_EQ(rank, rankOf(placed, newcomer.role().roleid()));
    // Ranks count from 1 and the old ladder from 0. At rank 51 the lord just above him is entry 49
    // and the one he pushed down is entry 50. The one above may be as strong as he is, the one
    // below must be weaker, so a newcomer goes beneath his equals.
    EXPECT_GE(strength(ladder[rank - 2]), strength(middle.role().roleid()));
    EXPECT_LT(strength(ladder[rank - 1]), strength(middle.role().roleid()));
    EXPECT_EQ(placed.society().ladder_size(), ladder.size() + 1);

    const auto& rings = world.society().rings();
    EXPECT_GT(rings.size(), 3);
    std::set<int> types;
    for (const Ring& ring : rings) {
        const Lord& owner = roleOf(world, ring.roleid());
        EXPECT_GE(owner.role().level(), 40);
        types.insert(ring.type());
        // A ring of type 1 is fought with a single team, and the other type with three.
        EXPECT_EQ(ring.teams_size(), ring.type() == 1 ? 1 : 3);
        for (const RingTeam& team : ring.teams()) {
            EXPECT_THAT(team.unitids_size(), testing::AllOf(Ge(1), Le(5)));
            // A ring stores unit ids, and each of them must still be found among its owner's
            // generals.
            for (const int id : team.unitids()) EXPECT_NE(findUnit(owner, id), nullptr);
        }
        EXPECT_EQ(ring.money() % 10'000, 0);
        EXPECT_THAT(ring.money(), testing::AllOf(Ge(10'000), Le(100'000)));
        // The kills so far must be fewer than the ring's count, so no ring starts out already used
        // up.
        EXPECT_LT(ring.killcount(), ring.count());
    }
    EXPECT_EQ(types, (std::set<int>{1, 2}));
}

TEST(World, LordsSayWhatIsSoInTurnAndNeverTheSameLineTwice) {
    const tables::Config& cfg = testkit::packTables();
    // The server lives for this one statement. The world is a copy, and the rest of the test
    // drives the talk by hand without a server.
    World world = Server(7).world();
    Lord& ann = addLord(cfg, world, "ann", "安", cfg.general.at(1018).icon, kNoon);
    Guild& guild = *world.mutable_society()->mutable_guilds(3);
    // A human member in this guild gives its channel a listener. The guild lines checked below
    // must all belong to it.
    joinGuild(world, guild, ann, kNoon);
    const int guildId = guild.id();
    std::set<std::string> worldSpeakers, guildSpeakers;
    int guardLines[2] = {};
    int lastIndex = 0;
    constexpr int kSteps = 2400;  // ten hours
    for (int step = 0; step < kSteps; ++step) {
        const Millis now = kNoon + step * 15 * kSecond;
        if (step == kSteps / 2) {
            // From now on nobody keeps a guard: nobody may say that he does.
            for (Lord& lord : *world.mutable_lords()) lord.clear_guardid();
        }
        // The dice are seeded with the step number, so each run of the test hears the same talk.
        Dice dice(step);
        talk(cfg, world, dice, now, 0);
        for (const ChatLine& line : world.chat()) {
            // The chat keeps lines from earlier steps, and their indexes grow. Lines up to the
            // last one seen were checked at the time they were said and must not be judged by
            // today's state.
            if (line.index() <= lastIndex) continue;
            lastIndex = line.index();
            const std::string& content = line.message().content();
            const auto named = [&](const Lord& lord) { return lord.role().name() == line.message().sender().name(); };
            // Looking a speaker up by name works because the server lords' names are all
            // different, as an earlier test checks.
            const Lord& speaker = *std::ranges::find_if(world.lords(), named);
            EXPECT_TRUE(isServerPlayed(speaker));
            EXPECT_TRUE(isOnline(speaker, now, 0));
            // A guild id of zero marks a line for everyone. It needs no guild checks, so the
            // speaker is noted and the loop goes on.
            if (line.gangid() == 0) {
                worldSpeakers.insert(speaker.role().name());
                continue;
            }
            EXPECT_EQ(line.gangid(), guildId);
            EXPECT_EQ(speaker.role().gangid(), guildId);
            guildSpeakers.insert(speaker.role().name());
            // A line with this phrase claims that the speaker keeps a guard. He must really have
            // one, and the line must name that general.
            if (content.find("军营里我放了") != std::string::npos) {
                const protocol::GeneralData* guard = findUnit(speaker, speaker.guardid());
                ASSERT_NE(guard, nullptr) << content;
                EXPECT_THAT(content, testing::HasSubstr(cfg.general.at(guard->cfgid()).name));
                // The index is 0 for steps 0 to 1199 and 1 from 1200 on, which splits the count at
                // the step where the guards are taken away.
                ++guardLines[step * 2 / kSteps];
            }
            if (content.find("个人申请入帮") != std::string::npos) {
                const int waiting = findGuild(world, guildId)->applications_size();
                // The number spoken must be the number of applications waiting in the guild at
                // this step.
                EXPECT_THAT(content, testing::HasSubstr(fmt::format("有{}个人", waiting)));
            }
        }
        // What the chat keeps is never the same line twice in one channel.
        std::set<std::pair<int, std::string>> kept;
        for (const ChatLine& line : world.chat())
            EXPECT_TRUE(kept.emplace(line.gangid(), line.message().content()).second) << line.message().content();
    }
    EXPECT_GT(guardLines[0], 0);
    // The first half must contain guard lines, or their absence in the second half would prove
    // nothing.
    EXPECT_EQ(guardLines[1], 0);
    EXPECT_GT(worldSpeakers.size(), 20u);
    EXPECT_GT(guildSpeakers.size(), 2u);
}

TEST(World, StoredTeamsKeepOnlyTheOwnersOwnUnitsOnceEach) {
    World world = Server(7).world();
    const Lord& owner = *serverLords(world).back();
    const Lord& other = *serverLords(world).front();
    const int mine = owner.role().generalsdata(0).id();
    const int second = owner.role().generalsdata(1).id();
    const int stranger = other.role().generalsdata(0).id();
    // The first team loses the foreign unit, and the second loses the unit already standing in the
    // first. The third is empty, yet three teams were handed in and the ring is of type 2.
    const Ring& ring = setUpRing(world, owner, {{mine, stranger}, {mine, second}, {}}, 50'000, 10, kNoon);
    EXPECT_EQ(ring.type(), 2);
    EXPECT_THAT(ring.teams(0).unitids(), testing::ElementsAre(mine));
    EXPECT_THAT(ring.teams(1).unitids(), testing::ElementsAre(second));
    EXPECT_EQ(findRing(world, owner.role().roleid()), &ring);
    // With the foreign unit dropped this ring would have no unit at all, so it is refused and not
    // set up empty.
    EXPECT_THROW(setUpRing(world, owner, {{stranger}}, 50'000, 10, kNoon), Refusal);
    takeDownRing(world, owner.role().roleid());
    EXPECT_EQ(findRing(world, owner.role().roleid()), nullptr);

    constexpr int kCity = 209'999;  // a city that no guild or lord of the world holds
    setGarrison(world, owner, kCity, 2, {mine, stranger, mine, second});
    // A second call for the same lord, city and number replaces the first garrison. With the other
    // lord's garrison that leaves two, not three.
    setGarrison(world, owner, kCity, 2, {second, stranger});
    setGarrison(world, other, kCity, 2, {stranger});
    const CityHold& hold = *findHold(world, kCity);
    ASSERT_EQ(hold.garrisons_size(), 2);
    EXPECT_THAT(findGarrison(hold, owner.role().roleid(), 2)->unitids(), testing::ElementsAre(second));
    // When none of the units named belong to the lord, his garrison is taken away and no empty
    // entry stays behind.
    setGarrison(world, owner, kCity, 2, {stranger});
    EXPECT_EQ(findGarrison(hold, owner.role().roleid(), 2), nullptr);

    Lord& lord = roleOf(world, owner.role().roleid());
    setDefenceTeam(testkit::packTables(), lord, {second, mine});
    EXPECT_THAT(unitIdsOf(lord.role().arenaformation()), testing::ElementsAre(second, mine));
    // The defence team is stricter than rings and garrisons: one foreign unit refuses the whole
    // team, and the units that would fit are not taken either.
    EXPECT_THROW(setDefenceTeam(testkit::packTables(), lord, {mine, stranger}), Refusal);
    // A general given away leaves the team that he stood in.
    auto& roster = *lord.mutable_role()->mutable_generalsdata();
    // The unit erased is the second one of the roster. The stored formation is not touched here,
    // so the line-up itself has to pass over an id that no longer has a unit.
    roster.erase(roster.begin() + 1);
    const LineUp left = defenceLineUp(testkit::packTables(), lord);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].id(), mine);
}

TEST(World, CitiesAreHeldGarrisonedAndFoughtForInTheWarHours) {
    std::vector<std::string> rows;
    for (int area = 0; area < 3; ++area) {
        for (int city = 1; city <= 4; ++city) {
            // Three areas of four cities give the ids 200001 to 200004, 200101 to 200104 and
            // 200201 to 200204. The first of each area is of class 2 and the other three are of
            // class 1.
            const int id = 200'000 + 100 * area + city;
            rows.push_back(fmt::format(R"("{}": {{"id": {}, "areaId": {}, "areaName": "州{}", "cityName": "城{}", )"
                                       R"("cityClass": {}, "cityLocation": {}, "adware": "1,100", )"
                                       R"("battleList": "1;2", "extraArmy": "1,1"}})",
                                       id, id, 2000 + area, area, id, city == 1 ? 2 : 1, city));
        }
    }
    // The server keeps a reference to these tables, so they are made before it and outlive it.
    const auto cfg = testkit::tablesWith({{"cfg_city", fmt::format("{{\n{}\n}}", fmt::join(rows, ",\n"))}});
    Server server(7, *cfg);
    const World made = server.world();
    ASSERT_GT(made.society().cities_size(), 2);
    for (const CityHold& hold : made.society().cities()) {
        // The class decides what an owner id means: a lord's role id for class 1, a guild's id
        // otherwise.
        const bool isCounty = cfg->city.at(hold.cityid()).cityClass == 1;
        if (isCounty) {
            EXPECT_NE(findRole(made, hold.ownerid()), nullptr);
        } else {
            EXPECT_NE(findGuild(made, hold.ownerid()), nullptr);
        }
        for (const Garrison& garrison : hold.garrisons()) {
            for (const int id : garrison.unitids()) EXPECT_NE(findUnit(roleOf(made, garrison.roleid()), id), nullptr);
        }
    }

    std::set<int> challengers;
    // Each turn lives through one hour first, so the clock value names the hour just passed: with
    // 17 the server already stands at 18:00. The loop runs from noon to noon and covers one whole
    // evening.
    for (int hour = 12; hour < 36; ++hour) {
        server.pass(60 * kMinute);
        const int clock = hour % 24;
        const World world = server.world();
        for (const CityHold& hold : world.society().cities()) {
            if (hold.challengerid() == 0) continue;
            challengers.insert(hold.challengerid());
            EXPECT_FALSE(clock < 18 || clock > 23) << clock;
            // A challenge may run for at most two hours more, which is why one can still be open
            // after the hours for declaring have ended.
            EXPECT_LE(hold.challengeendsat(), server.now + 2 * 60 * kMinute);
            EXPECT_EQ(cfg->city.at(hold.cityid()).cityClass, 2);
            EXPECT_NE(hold.ownerid(), hold.challengerid());
        }
    }
    // Without a single challenge the checks in the loop would never have run, so at least one is
    // required.
    EXPECT_GT(challengers.size(), 0u);
}

TEST(World, OneSeedMakesOneWorldWhichARestartKeeps) {
    std::string made;
    {
        Server first(7);
        made = societyOf(first.world());
        // The seed is changed before the restart on purpose. If the world were made anew and not
        // read from the folder, it would come out different.
        first.options.seed = 8;
        first.start();
        EXPECT_EQ(societyOf(first.world()), made);
    }
    // The first server has left its scope and freed the ports. This one has an empty folder of its
    // own, so the equal world comes from the seed alone.
    EXPECT_EQ(societyOf(Server(7).world()), made);
    EXPECT_NE(societyOf(Server(8).world()), made);
}

TEST(World, LivesOnTheClockAndTheSameWayFromTheSameSeed) {
    // The same steps are run on two servers, so whatever differs in the end cannot come from the
    // test. The human lord leads the fourth guild, stands fifth on the ladder and lives from noon
    // to 18:00.
    const auto live = [](Server& server) {
        testkit::editWorld(server.server->game, [&](World& world) {
            const int figure = testkit::packTables().general.at(1018).icon;
            addLord(testkit::packTables(), world, "ann", "安", figure, server.now);
        });
        const int guildId = server.world().society().guilds(3).id();
        testkit::putInGuild(server.server->game, "ann", guildId, kLeader);
        testkit::putOnLadder(server.server->game, "ann", 5);
        server.pass(6 * 60 * kMinute);
        return guildId;
    };
    Server server(7);
    const int guildId = live(server);
    const World world = server.world();
    const int annId = findLord(world, "ann")->role().roleid();

    std::set<std::string> speakers, guildSpeakers;
    for (const ChatLine& line : world.chat()) {
        const std::string& speaker = line.message().sender().name();
        if (line.gangid() == 0) speakers.insert(speaker);
        // Guild talk is expected only in the guild with the human lord, so a line from another
        // guild fails the test.
        if (line.gangid() != 0) {
            EXPECT_EQ(line.gangid(), guildId);
        }
        if (line.gangid() == guildId) guildSpeakers.insert(speaker);
    }
    EXPECT_GT(speakers.size(), 3u);
    EXPECT_GT(guildSpeakers.size(), 0u);
    for (const std::string& name : guildSpeakers) {
        const auto mate = std::ranges::find(world.lords(), name, [](const Lord& lord) { return lord.role().name(); });
        ASSERT_NE(mate, world.lords().end());
        EXPECT_EQ(mate->role().gangid(), guildId);
    }
    const Guild& guild = *findGuild(world, guildId);
    EXPECT_GT(guild.applications_size(), 0);
    // Someone who applies must still be without a guild.
    for (const GuildApplication& application : guild.applications())
        EXPECT_EQ(roleOf(world, application.roleid()).role().gangid(), 0);
    // His defence team is empty, so whoever challenges him wins his place.
    const auto& challenges = world.society().challenges();
    ASSERT_GT(challenges.size(), 0);
    EXPECT_THAT(challenges, Each(testing::Property(&Challenge::defenderid, annId)));
    // Each lost challenge hands his place to the challenger, so he has to end below the fifth
    // place he started from.
    EXPECT_GT(rankOf(world, annId), 5);

    // With timed pushes off an hour passes without a word: the chat must equal the copy taken
    // before.
    server.server->game.setTimedPushes(false);
    server.pass(60 * kMinute);
    EXPECT_EQ(chatOf(server.world()), chatOf(world));
    // The ports must be free before the second server starts. The world was copied earlier and
    // stays usable without its server.
    server.server.reset();

    Server again(7);
    live(again);
    EXPECT_EQ(societyOf(again.world()), societyOf(world));
    EXPECT_EQ(chatOf(again.world()), chatOf(world));
}

TEST(World, MembershipKeepsGuildAndLordInStep) {
    World world;
    const tables::Config& cfg = testkit::packTables();
    // The pointers are kept while more lords are added. Repeated protobuf messages do not move
    // when the field grows, so they stay good.
    std::vector<Lord*> lords;
    for (const char* name : {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"})
        lords.push_back(&addLord(cfg, world, name, name, cfg.general.at(1018).icon, 0));
    // Turns a refusal into its name and the lack of one into a word of its own. Other exceptions
    // pass through and fail the test.
    const auto refusal = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const Refusal& refusal) {
            return std::string(refusal.what());
        }
        return std::string("SUCCESS");
    };

    Guild& guild = foundGuild(world, *lords[0], " 桃园 ", "同心协力", 0);
    const int id = guild.id();
    EXPECT_EQ(guild.name(), "桃园");
    // The name was stored without the blanks around it, and the trimmed name is the one compared
    // for duplicates.
    EXPECT_EQ(refusal([&] { foundGuild(world, *lords[1], "桃园", "", 0); }), "GANG_NAME_EXIST");
    EXPECT_EQ(refusal([&] { foundGuild(world, *lords[0], "别院", "", 0); }), "GANG_ALREADY_JOINED");
    applyToGuild(guild, *lords[1], 0);
    EXPECT_EQ(refusal([&] { applyToGuild(guild, *lords[1], 0); }), "GANG_ALREADY_APPLY");
    // Seven lords join the founder, which makes eight and fills the guild. The second lord's open
    // application disappears when he joins.
    for (int i = 1; i < 8; ++i) joinGuild(world, guild, *lords[i], i);
    EXPECT_EQ(guild.applications_size(), 0);
    EXPECT_EQ(refusal([&] { joinGuild(world, guild, *lords[8], 9); }), "GANG_MEMBER_FULL");
    // The guild is full as well, but a lord who already has a guild is told that first.
    EXPECT_EQ(refusal([&] { joinGuild(world, guild, *lords[1], 9); }), "GANG_ALREADY_JOINED");

    findMember(guild, lords[3]->role().roleid())->set_authority(kDeputy);
    leaveGuild(world, *lords[0]);
    EXPECT_EQ(lords[0]->role().gangid(), 0);
    // The leader's place goes to the deputy, though two others joined before him, and he moves to
    // the head of the member list.
    EXPECT_EQ(findGuild(world, id)->members(0).roleid(), lords[3]->role().roleid());
    EXPECT_EQ(findGuild(world, id)->members(0).authority(), kLeader);
    disbandGuild(world, id);
    EXPECT_EQ(findGuild(world, id), nullptr);
    for (const Lord* lord : lords) EXPECT_EQ(lord->role().gangid(), 0);

    // What he says is his own guild's or everyone's, checked and cut.
    EXPECT_EQ(refusal([&] { sayInChat(world, *lords[0], kGuildChannel, "有人吗"); }), "GANG_NO_JOINING");
    EXPECT_EQ(refusal([&] { sayInChat(world, *lords[0], 3, "有人吗"); }), "REQUEST_PARAM_INVALID");
    // Refused here are a byte that is not UTF-8, marks that change the writing direction, and
    // texts made up wholly of blank or invisible characters. Direction marks are refused even
    // among ordinary letters.
    for (const char* unfit : {"\xff", "\u202e好人", "坏\u202a人", "\u2066隔\u2069", "\u200b\u200d",
                              "\u3000\ufeff \u2800", "\u3164", "\U000e0041"}) {
        EXPECT_EQ(refusal([&] { sayInChat(world, *lords[0], kWorldChannel, unfit); }), "REQUEST_PARAM_INVALID")
            << unfit;
    }
    // He has no guild either, yet the text is named, so the text is checked before the guild.
    EXPECT_EQ(refusal([&] { sayInChat(world, *lords[0], kGuildChannel, "\u202e"); }), "REQUEST_PARAM_INVALID");
    sayInChat(world, *lords[0], kWorldChannel, std::string(150, 'a'));
    const int guildId = foundGuild(world, *lords[1], "卧龙", "", 0).id();
    sayInChat(world, *lords[1], kGuildChannel, " 集合 ");
    // The refused lines left nothing behind: the two accepted ones are the whole chat.
    ASSERT_EQ(world.chat_size(), 2);
    EXPECT_EQ(world.chat(0).message().content(), std::string(kLongestChatLine, 'a'));
    EXPECT_EQ(world.chat(0).message().sender().name(), "甲");
    EXPECT_EQ(world.chat(1).gangid(), guildId);
    EXPECT_EQ(world.chat(1).message().content(), "集合");
}

TEST(World, SharedTextIsCheckedAndCut) {
    // The limit counts characters, not bytes: three of the fourth row keep two letters and the
    // emoji, which alone takes four bytes. Blanks at the ends, wide ones included, go before the
    // text is stored.
    const struct {
        std::string text;
        std::size_t most;
        std::string kept;
    } cases[] = {
        {"今晚攻城", 60, "今晚攻城"},
        {"　 集合 ", 60, "集合"},
        {"一二三四五六", 4, "一二三四"},
        {"ab😀cd", 3, "ab😀"},
        {"", 60, "REQUEST_PARAM_INVALID"},
        {"   ", 60, "REQUEST_PARAM_INVALID"},
        {"\xe4\xb8", 60, "REQUEST_PARAM_INVALID"},
        {"\xed\xa0\x80", 60, "REQUEST_PARAM_INVALID"},
        {"\xc0\xaf", 60, "REQUEST_PARAM_INVALID"},
        {"换\n行", 60, "REQUEST_PARAM_INVALID"},
        {"\xe2\x80\xa8", 60, "REQUEST_PARAM_INVALID"},
    };
    // The last column holds either the kept text or the name of the refusal, so one comparison
    // serves both. The byte rows are a character cut short, a surrogate, an overlong form and a
    // line separator.
    for (const auto& [text, most, kept] : cases) {
        std::string result;
        try {
            result = sharedText(text, most);
        } catch (const Refusal& refusal) {
            result = refusal.what();
        }
        EXPECT_EQ(result, kept) << text;
    }
}

}  // namespace
}  // namespace localserver
