// The guild's warehouse: its stocks, and raids on the warehouses of other guilds and of the system's own bands.
#include <algorithm>
#include <array>
#include <cmath>

#include "localserver/handlers/guild_parts.h"
#include "localserver/rules/activities.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_warehouse.pb.h"
#include "rules/guild.h"

namespace localserver {
namespace {

using namespace protocol;

using rules::kRaidsADay;

/// A warehouse is raided no more often than this in a day.
constexpr int kMostRaidsSuffered = 5;
/// Targets are found among warehouses this many levels above or below the raider's own.
constexpr int kLevelReach = 2;
constexpr double kSystemTargetChance = 0.3;
/// The system's bands have ids below those of guilds; the band of warehouse level n is this plus n.
constexpr int kFirstSystemTarget = 999'000;
/// The army that guards a band's warehouse of level n, and a guild's when none of its members has a defence team.
constexpr int kFirstGuardArmy = 5'100'000;
/// From 2:00 to 8:00 nobody raids.
constexpr int kQuietFrom = 2;
constexpr int kQuietTo = 8;
constexpr int kContributionPerWin = 30;
constexpr int kContributionPerLevel = 10;

constexpr std::array<const char*, kTopBuildingLevel> kBands = {"黄巾余部", "黑山军",   "白波军",   "泰山寇",
                                                               "山越部",   "西凉马贼", "南蛮洞",   "乌桓骑",
                                                               "鲜卑部",   "羌胡营",   "江东水寨", "五斗米道"};

void requireRaidHours(const Context& context) {
    const Millis local = context.now + context.realm.options.utcOffset;
    const int hour = static_cast<int>((local % kDay + kDay) % kDay / (60 * kMinute));
    require(hour < kQuietFrom || hour >= kQuietTo, "GANG_ROB_TIME_NOT_REACH");
}

int today(const Context& context) {
    return dayOf(context.now, context.realm.options.utcOffset);
}

int timesRaided(const World& world, int guildId, int day) {
    for (const GuildRaided& raided : world.guild().raided()) {
        if (raided.guildid() == guildId && raided.day() == day) return raided.count();
    }
    return 0;
}

/// Adds one (or, with -1, takes one back) to the raids that the warehouse has suffered today.
void countRaid(World& world, int guildId, int day, int change = 1) {
    auto& all = *world.mutable_guild()->mutable_raided();
    // Only today's counts matter.
    for (int i = all.size() - 1; i >= 0; --i) {
        if (all.Get(i).day() != day) all.DeleteSubrange(i, 1);
    }
    for (GuildRaided& raided : all) {
        if (raided.guildid() == guildId) return raided.set_count(std::max(0, raided.count() + change));
    }
    if (change < 0) return;
    GuildRaided& raided = *all.Add();
    raided.set_guildid(guildId);
    raided.set_day(day);
    raided.set_count(change);
}

/// A raid that took no share gives its place in the target's count back, if that count is still today's.
void giveRaidBack(Context& context, const GuildRaid& raid) {
    if (raid.started() && raid.has_countedon() && raid.countedon() == today(context)) {
        countRaid(context.world(), raid.robid(), raid.countedon(), -1);
    }
}

template <class Response>
void describeStocks(const Guild& guild, const Lord& lord, Response& response) {
    response.set_money(guild.money());
    response.set_wood(guild.wood());
    response.set_iron(guild.iron());
    response.set_stone(guild.stone());
    response.set_level(levelOf(guild, kWarehouse));
    response.set_contribution(lord.contribution());
}

/// The defence team of its strongest member who keeps one, else its warehouse's guards.
LineUp defendersOf(const tables::Config& cfg, const World& world, const Guild& guild, int level) {
    LineUp best;
    int bestPower = -1;
    for (const GuildMember& member : guild.members()) {
        const Lord* lord = findRole(world, member.roleid());
        if (!lord) continue;
        LineUp team = defenceLineUp(cfg, *lord);
        if (team.empty()) continue;
        const int power = powerOf(cfg, *lord, unitIdsOf(lord->role().arenaformation()));
        if (power > bestPower) {
            bestPower = power;
            best = std::move(team);
        }
    }
    return best.empty() ? armyOf(cfg, kFirstGuardArmy + level) : best;
}

void wareHouseInfo(Context& context, const GangWareHouseInfoRequest&, GangWareHouseInfoResponse& response) {
    const Guild& guild = callersGuild(context);
    describeStocks(guild, context.lord(), response);
}

void search(Context& context, const GangRobResearchRequest&, GangRobResearchResponse& response) {
    requireRaidHours(context);
    const Guild& own = callersGuild(context);
    const int ownId = own.id();
    const int ownLevel = std::max(1, levelOf(own, kWarehouse));
    const int day = today(context);
    World& world = context.world();
    std::vector<const Guild*> guilds;
    for (const Guild& guild : world.society().guilds()) {
        const bool isNear = std::abs(levelOf(guild, kWarehouse) - ownLevel) <= kLevelReach;
        if (guild.id() != ownId && isNear && timesRaided(world, guild.id(), day) < kMostRaidsSuffered)
            guilds.push_back(&guild);
    }
    GuildRaid raid;
    if (guilds.empty() || context.dice.chance(kSystemTargetChance)) {
        const int level = std::clamp(ownLevel - 1 + context.dice.below(3), 1, kTopBuildingLevel);
        raid.set_robid(kFirstSystemTarget + level);
        raid.set_level(level);
        raid.set_name(kBands[level - 1]);
    } else {
        const Guild& target = *context.dice.pick(guilds);
        raid.set_robid(target.id());
        raid.set_level(std::max(1, levelOf(target, kWarehouse)));
        raid.set_name(target.name());
    }
    GuildLord& share = *context.lord().mutable_guild();
    // A raid set out on whose result never came is abandoned.
    if (share.has_raid()) giveRaidBack(context, share.raid());
    *share.mutable_raid() = raid;
    response.set_robid(raid.robid());
    response.set_name(raid.name());
    response.set_animylevel(raid.level());
    response.set_animycount(rules::isBandWarehouse(raid.robid()) ? 0 : timesRaided(world, raid.robid(), day));
    response.set_mycount(share.raids());
}

void rob(Context& context, const GangRobRequest& request, GangRobResponse& response) {
    requireRaidHours(context);
    callersGuild(context);
    World& world = context.world();
    Lord& lord = context.lord();
    GuildLord& share = *lord.mutable_guild();
    // Only the warehouse of his last search; its level is the server's own, whatever the request says.
    require(share.has_raid() && !share.raid().started() && share.raid().robid() == request.robid(),
            "REQUEST_PARAM_INVALID");
    require(share.raids() < kRaidsADay, "GANG_ROB_NOT_ENOUGH");
    const GuildRaid& raid = share.raid();
    LineUp defenders;
    if (rules::isBandWarehouse(raid.robid())) {
        defenders = armyOf(context.cfg, kFirstGuardArmy + raid.level());
    } else {
        const Guild& target = guildOf(world, raid.robid());
        require(timesRaided(world, target.id(), today(context)) < kMostRaidsSuffered, "GANG_ROB_ANIMY_COUNT_FULL");
        defenders = defendersOf(context.cfg, world, target, raid.level());
        // Counted as it sets out, so that raids set out together cannot all pass the check.
        countRaid(world, target.id(), today(context));
        share.mutable_raid()->set_countedon(today(context));
    }
    BattleData& battle = *response.mutable_battledata();
    *battle.mutable_attacker() = hireLineUp(context.cfg, context.world(), lord, teamOf(request));
    *battle.mutable_defender() = std::move(defenders);
    share.set_raids(share.raids() + 1);
    share.mutable_raid()->set_started(true);
}

void robResult(Context& context, const GangRobResultRequest& request, GangRobResultResponse& response) {
    Guild& own = callersGuild(context);
    World& world = context.world();
    Lord& lord = context.lord();
    GuildLord& share = *lord.mutable_guild();
    require(share.has_raid() && share.raid().started() && share.raid().robid() == request.robid(),
            "REQUEST_PARAM_INVALID");
    const GuildRaid raid = share.raid();
    share.clear_raid();
    const bool won = request.result();
    if (!won) giveRaidBack(context, raid);
    if (won) {
        int take = rules::raidTake(raid.level());
        int wood = take, iron = take, stone = take;
        if (!rules::isBandWarehouse(raid.robid())) {
            if (Guild* target = findGuild(world, raid.robid())) {
                // Nobody takes more than the warehouse holds.
                wood = std::min(take, target->wood());
                iron = std::min(take, target->iron());
                stone = std::min(take, target->stone());
                addStock(*target, 0, -wood, -iron, -stone);
            }
        }
        addStock(own, 0, wood, iron, stone);
        grant(context.cfg, lord,
              {tables::kGuildContribution, kContributionPerWin + kContributionPerLevel * raid.level()});
    }
    response.set_result(won);
    response.set_star(won ? std::clamp<std::int64_t>(request.star(), 1, 3) : 0);
    describeStocks(own, lord, response);
}

}  // namespace

void addGuildWarehouseHandlers(Router& router) {
    router.on<GangWareHouseInfoRequest>(wareHouseInfo);
    router.on<GangRobResearchRequest>(search);
    router.on<GangRobRequest>(rob);
    router.on<GangRobResultRequest>(robResult);
}

}  // namespace localserver
