// What the world's lords do in their guilds, hour by hour: those in the game give to its funds and pray at its shrine
// once a day, and a guild that the server's lords lead answers its join requests and takes in lords without a guild.
#include "localserver/handlers/guild_parts.h"
#include "localserver/rules/activities.h"
#include "localserver/rules/holdings.h"
#include "localserver/world/society.h"

namespace localserver {
namespace {

/// Funds that a member in the game gives in an hour, and the contribution that he earns by it.
constexpr int kGiftPerHour = 20;
constexpr double kPrayerChance = 1.0 / 3;
/// Of the cheapest offering, which most of them make.
constexpr int kSilverOffering = 1;
constexpr double kAnswerChance = 1.0 / 4;
constexpr double kRecruitChance = 1.0 / 12;
constexpr int kLevelForGuilds = 25;

Lord* seekerFor(World& world, Dice& dice) {
    std::vector<int> seekers;
    for (const Lord* lord : serverLords(world)) {
        if (lord->role().gangid() == 0 && lord->role().level() >= kLevelForGuilds)
            seekers.push_back(lord->role().roleid());
    }
    return seekers.empty() ? nullptr : findRole(world, dice.pick(seekers));
}

void giveAndPray(const tables::Config& cfg, World& world, Guild& guild, Dice& dice, Millis at, Millis utcOffset) {
    const int day = dayOf(at, utcOffset);
    std::vector<int> ids;
    for (const GuildMember& member : guild.members()) ids.push_back(member.roleid());
    for (const int id : ids) {
        Lord* lord = findRole(world, id);
        if (!lord || !isServerPlayed(*lord) || !isOnline(*lord, at, utcOffset)) continue;
        addStock(guild, kGiftPerHour, 0, 0, 0);
        lord->set_contribution(lord->contribution() + kGiftPerHour);
        GuildLord& share = *lord->mutable_guild();
        if (share.prayedon() == day || !dice.chance(kPrayerChance)) continue;
        share.set_prayedon(day);
        // The world's lords keep no purse of their own: the day's stages bring the silver of the offering.
        grant(cfg, *lord, offeringCost(kSilverOffering));
        offerPrayer(cfg, world, guild, *lord, kSilverOffering);
    }
}

void takeIn(World& world, Guild& guild, Dice& dice, Millis at) {
    if (!isServerPlayed(leaderOf(world, guild)) || guild.members_size() >= memberCap(guild)) return;
    if (guild.applications_size() > 0) {
        if (!dice.chance(kAnswerChance)) return;
        const int id = guild.applications(0).roleid();
        Lord* applicant = findRole(world, id);
        if (applicant && applicant->role().gangid() == 0) return joinGuild(world, guild, *applicant, at);
        return dropApplication(guild, id);
    }
    if (!dice.chance(kRecruitChance)) return;
    if (Lord* seeker = seekerFor(world, dice)) joinGuild(world, guild, *seeker, at);
}

}  // namespace

void liveGuildHour(const tables::Config& cfg, World& world, Guild& guild, Millis at, Millis utcOffset) {
    const auto hour = static_cast<std::uint32_t>(at / (60 * kMinute));
    Dice dice(world.society().seed() ^ (static_cast<std::uint32_t>(guild.id()) * 2'654'435'761u) ^ hour);
    giveAndPray(cfg, world, guild, dice, at, utcOffset);
    takeIn(world, guild, dice, at);
}

}  // namespace localserver
