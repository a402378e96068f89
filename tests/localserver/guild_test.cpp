#include "localserver/handlers/guild_parts.h"
#include "localserver/local_server.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/units.h"
#include "localserver/world/society.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_editing.h"

namespace localserver {
namespace {

constexpr Millis kNoon = 20'000 * kDay + 12 * 60 * kMinute;

TEST(GuildBonuses, LearnedSkillsAndTheSpiritRaiseTheGeneralsInSnapshotsAndFights) {
    const tables::Config& cfg = testkit::packTables();
    World world;
    Lord& lord = addLord(cfg, world, "ann", "安", cfg.general.at(1018).icon, 0);
    const protocol::GeneralData& unit = lord.role().generalsdata(0);
    const protocol::AttributeData plain = describeUnit(cfg, lord, unit).attributedata();

    GuildLord& share = *lord.mutable_guild();
    share.mutable_skills()->Resize(8, 0);
    share.set_skills(4, 10);  // armour piercing, a whole number
    share.set_skills(7, 6);   // healing, in thousandths
    share.set_angelguildid(1'000'001);
    share.set_angellevel(3);
    // Outside a guild, or in another than the spirit's, nothing is added.
    EXPECT_EQ(describeUnit(cfg, lord, unit).attributedata().SerializeAsString(), plain.SerializeAsString());

    lord.mutable_role()->set_gangid(1'000'001);
    const protocol::AttributeData raised = describeUnit(cfg, lord, unit).attributedata();
    EXPECT_EQ(raised.strength(), plain.strength() + cfg.angel.at(3).str);
    EXPECT_EQ(raised.agility(), plain.agility() + cfg.angel.at(3).agi);
    EXPECT_GT(raised.hp(), plain.hp());
    EXPECT_EQ(raised.igattdef(), plain.igattdef() + cfg.gangSkill.at(10).igArmor);
    EXPECT_DOUBLE_EQ(raised.treatment(), plain.treatment() + 1000 * cfg.gangSkill.at(6).treatment);
    // The fight gets what the snapshot shows.
    EXPECT_EQ(memberOf(cfg, lord, unit).attributedata().SerializeAsString(), raised.SerializeAsString());

    lord.mutable_role()->set_gangid(1'000'002);
    EXPECT_EQ(describeUnit(cfg, lord, unit).attributedata().strength(), plain.strength());
}

TEST(GuildLife, TheWorldsLordsGivePrayAndJoinOnTheGuildsClock) {
    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    Options options = testkit::serverOptions(folder.path());
    options.seed = 7;
    LocalServer server(cfg, options);
    Millis now = kNoon;
    server.game.poll(now);

    // A guild that the world's lords lead, with room, and a lord without a guild asking to join.
    int guildId = 0;
    int applicant = 0;
    testkit::editWorld(server.game, [&](World& world) {
        addLord(cfg, world, "ann", "安", cfg.general.at(1018).icon, now);
        for (Guild& guild : *world.mutable_society()->mutable_guilds()) {
            if (guild.members_size() + 2 <= memberCap(guild) && isServerPlayed(leaderOf(world, guild))) {
                guildId = guild.id();
                guild.set_money(0);
                break;
            }
        }
        for (const Lord* lord : serverLords(world)) {
            if (lord->role().gangid() == 0 && lord->role().level() >= 25) {
                applicant = lord->role().roleid();
                break;
            }
        }
        applyToGuild(guildOf(world, guildId), roleOf(world, applicant), now);
    });
    ASSERT_NE(guildId, 0);
    testkit::putInGuild(server.game, "ann", guildId, kMember);
    const auto runClock = [&] {
        server.game.edit("ann", [&](Context& context) { runGuildClock(context, guildOf(context.world(), guildId)); });
    };
    runClock();

    for (const Millis end = now + 2 * kDay; now < end;) server.game.poll(now += 10 * kMinute);
    runClock();
    const World world = testkit::worldOf(server.game);
    const Guild& guild = *findGuild(world, guildId);
    EXPECT_GT(guild.money(), 0);
    EXPECT_NE(findMember(guild, applicant), nullptr);
    EXPECT_EQ(roleOf(world, applicant).role().gangid(), guildId);
    const int angel = angelLevelOf(world, guildId);
    const auto prayedTo = std::ranges::find(world.guild().angels(), guildId, &GuildAngel::guildid);
    ASSERT_NE(prayedTo, world.guild().angels().end());
    EXPECT_GT(prayedTo->exp() + angel, 0);
    for (const GuildMember& member : guild.members()) {
        const GuildLord& share = roleOf(world, member.roleid()).guild();
        EXPECT_EQ(share.angelguildid(), guildId);
        EXPECT_EQ(share.angellevel(), angel);
    }
}

}  // namespace
}  // namespace localserver
