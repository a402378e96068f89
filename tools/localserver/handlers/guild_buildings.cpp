// The guild's hall: its five buildings, their repairs and upgrades, and the guild's clock.
#include <algorithm>
#include <cmath>

#include "localserver/handlers/guild_parts.h"
#include "localserver/handlers/guild_records.h"
#include "localserver/rules/guild_bonuses.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"
#include "proto/guild.pb.h"
#include "rules/guild.h"

namespace localserver {
namespace {

using namespace protocol;

// Keeps a guild's buildings and its clock, and holds the checks of membership and rank that the
// guild's other handlers rely on. Nothing runs in the background: the time since the last visit is
// caught up when a request fetches the guild through `callersGuild` or runs all the clocks.
// Catching up adds the warehouse's output, lives the guild's hours and wears the buildings down.
// Repairs and upgrades then work on that current state, check the stock, take the price and send
// back all the buildings.
constexpr Millis kHour = 60 * kMinute;
/// Of each material, per point of durability that a repair puts back.
/// Of a building's most durability, lost each day.
constexpr double kDailyWear = 0.05;
/// The hours of a guild's life that are lived one by one after an absence: a week.
constexpr Millis kLivedHours = 7 * 24;

GuildClock& clockOf(World& world, const Guild& guild, Millis now) {
    bool isNew = false;
    GuildClock& clock = guildRecordIn(world, *world.mutable_guild()->mutable_clocks(), guild.id(), &isNew);
    // A new clock starts at now. Left at zero, it would owe the guild output and wear for all the
    // time since the epoch.
    if (isNew) {
        clock.set_producedto(now);
        clock.set_wornto(now);
    }
    return clock;
}

/// Of each material in an hour: the warehouse's output, raised by the guardian spirit's bonus.
int outputOf(const tables::Config& cfg, const World& world, const Guild& guild) {
    // Level 0 means no spirit, and then no row is looked up. With a bonus of 0.1, an hourly output
    // of 205 becomes 225.5 and is rounded to 226.
    const int angel = angelLevelOf(world, guild.id());
    const double bonus = angel > 0 ? cfg.angel.at(angel).gangmaterialsAdd : 0;
    return static_cast<int>(std::lround(rules::hourlyOutput(levelOf(guild, kWarehouse)) * (1 + bonus)));
}

Building buildingAt(int index) {
    require(index >= 1 && index <= kBuildings, "REQUEST_PARAM_INVALID");
    return static_cast<Building>(index);
}

// Call this before `addStock` takes a price, so that a guild short of any one thing is refused
// before anything is deducted.
void requireStock(const Guild& guild, int money, int wood, int iron, int stone) {
    require(guild.money() >= money, "GANG_FUND_NOT_ENOUGH");
    require(guild.wood() >= wood && guild.iron() >= iron && guild.stone() >= stone, "GANG_MATERIAL_NOT_ENOUGH");
}

template <class Response>
void describeBuildings(const Guild& guild, Response& response) {
    for (int building = kHall; building <= kBarracks; ++building) {
        response.add_level(levelOf(guild, static_cast<Building>(building)));
        // A building without a stored durability is sent as 0, which keeps the two lists equally
        // long and in the same order.
        response.add_durability(building <= guild.durability_size() ? guild.durability(building - 1) : 0);
    }
    response.set_money(guild.money());
    response.set_wood(guild.wood());
    response.set_iron(guild.iron());
    response.set_stone(guild.stone());
}

void initBuildings(Context& context, const GangBuildingInfoRequest&, GangBuildingInfoResponse& response) {
    describeBuildings(callersGuild(context), response);
}

void repair(Context& context, const GangBuildingRepairRequest& request, GangBuildingRepairResponse& response) {
    Guild& guild = callersGuild(context);
    requireAuthority(guild, context.role().roleid(), kDeputy);
    const Building building = buildingAt(request.index());
    const int level = levelOf(guild, building);
    // The wear up to now is already in this figure, since fetching the guild ran its clock.
    const int missing = rules::topDurability(level) - guild.durability(building - 1);
    require(missing > 0, "GANG_NO_NEED_REPAIR");
    const rules::BuildingUses uses = rules::usesOf(building);
    // Each material that the building uses is charged in full, not shared out: with 40 points
    // missing, a building of wood and stone costs 40 times the rate in wood and as much again in
    // stone. Funds are not touched.
    const int cost = rules::kRepairCost * missing;
    const int wood = uses.wood ? cost : 0, iron = uses.iron ? cost : 0, stone = uses.stone ? cost : 0;
    requireStock(guild, 0, wood, iron, stone);
    addStock(guild, 0, -wood, -iron, -stone);
    guild.set_durability(building - 1, rules::topDurability(level));
    describeBuildings(guild, response);
}

void upgrade(Context& context, const GangBuildingUpRequest& request, GangBuildingUpResponse& response) {
    Guild& guild = callersGuild(context);
    requireAuthority(guild, context.role().roleid(), kDeputy);
    const Building building = buildingAt(request.index());
    const int level = levelOf(guild, building);
    require(level < kTopBuildingLevel, "GANG_LEVEL_FULL");
    require(guild.durability(building - 1) >= rules::topDurability(level), "GANG_DURABILITY_NOT_FULL");
    // The hall leads and the others follow: a library at 3 needs a hall at 4 or more before it can
    // rise to 4.
    require(building == kHall || level < levelOf(guild, kHall), "GANG_HALL_LEVEL_NOT_ENOUGH");
    // The rows run building by building, with one block of `kTopBuildingLevel` rows for each. If
    // that were 10, the third building at level 4 would read row 2 * 10 + 5 = 25, the price of its
    // level 5.
    const tables::GangRow* row = context.cfg.gang.find((building - 1) * kTopBuildingLevel + level + 1);
    require(row, "GANG_LEVEL_FULL");
    const rules::BuildingUses uses = rules::usesOf(building);
    const int wood = uses.wood ? row->wood : 0, iron = uses.iron ? row->iron : 0, stone = uses.stone ? row->stone : 0;
    requireStock(guild, row->fund, wood, iron, stone);
    addStock(guild, -row->fund, -wood, -iron, -stone);
    guild.set_levels(building - 1, level + 1);
    // The new level brings its own full durability, so a building needs no repair right after it
    // is raised.
    guild.set_durability(building - 1, rules::topDurability(level + 1));
    describeBuildings(guild, response);
}

}  // namespace

void runGuildClock(Context& context, Guild& guild) {
    World& world = context.world();
    const Millis now = context.now;
    GuildClock& clock = clockOf(world, guild, now);
    // After a long absence the hours before the last week bring their output at once, and only that week is lived.
    const Millis lived = std::max(clock.producedto(), now - kLivedHours * kHour);
    const Millis skipped = std::max<Millis>(0, (lived - clock.producedto()) / kHour);
    if (skipped > 0) {
        const int output = static_cast<int>(skipped) * outputOf(context.cfg, world, guild);
        addStock(guild, 0, output, output, output);
        clock.set_producedto(clock.producedto() + skipped * kHour);
    }
    while (clock.producedto() + kHour <= now) {
        // The clock moves on before the hour is lived, so the hour is stamped with its end. A part
        // of an hour stays on the clock for the next run: 90 minutes give one hour's output and
        // leave 30.
        clock.set_producedto(clock.producedto() + kHour);
        const int output = outputOf(context.cfg, world, guild);
        addStock(guild, 0, output, output, output);
        liveGuildHour(context.cfg, world, guild, clock.producedto(), context.realm.options.utcOffset);
    }
    const Millis days = std::max<Millis>(0, (now - clock.wornto()) / kDay);
    if (days > 0) {
        for (int i = 0; i < guild.durability_size() && i < guild.levels_size(); ++i) {
            // Two days at a most durability of 200 take 2 * 0.05 * 200 = 20 points. The loss is
            // measured from the most durability, not from what is left, and stops at 0.
            const int wear = static_cast<int>(std::lround(days * kDailyWear * rules::topDurability(guild.levels(i))));
            guild.set_durability(i, std::max(0, guild.durability(i) - wear));
        }
        // Only whole days are moved on, so frequent requests do not lose the hours short of a day.
        clock.set_wornto(clock.wornto() + days * kDay);
    }
    // Members who joined since carry the spirit's level from now on.
    mirrorAngel(world, guild, angelLevelOf(world, guild.id()));
}

void runGuildClocks(Context& context) {
    // By id, since a guild's hour may change the list's members but never the list.
    std::vector<int> ids;
    for (const Guild& guild : context.view().society().guilds()) ids.push_back(guild.id());
    for (const int id : ids) {
        // Each guild is looked up again by its id, and one that is no longer there is passed over.
        if (Guild* guild = findGuild(context.world(), id)) runGuildClock(context, *guild);
    }
}

// Handlers should fetch the guild through here, once and first: running its clock can change
// members, applications, stock and durability, so anything read earlier may be out of date.
Guild& callersGuild(Context& context) {
    const int id = context.lord().role().gangid();
    require(id != 0, "GANG_NO_JOINING");
    Guild& guild = guildOf(context.world(), id);
    runGuildClock(context, guild);
    return guild;
}

int authorityIn(const Guild& guild, int roleId) {
    const GuildMember* member = findMember(guild, roleId);
    require(member, "GANG_IS_NOT_MEMBER");
    return member->authority();
}

void requireAuthority(const Guild& guild, int roleId, int least) {
    // The ranks are compared as numbers, so a leader passes where a deputy is asked for. A caller
    // who is no member is refused earlier, in `authorityIn`.
    require(authorityIn(guild, roleId) >= least, least == kLeader ? "GANG_IS_NOT_LEADER" : "GANG_AUTHORITY_NOT_ENOUGH");
}

void addGuildBuildingHandlers(Router& router) {
    router.on<GangBuildingInfoRequest>(initBuildings);
    router.on<GangBuildingRepairRequest>(repair);
    router.on<GangBuildingUpRequest>(upgrade);
}

}  // namespace localserver
