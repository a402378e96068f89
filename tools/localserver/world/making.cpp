/*
 * Fills a new world with the server's lords, their generals, guilds, ladder, cities and rings, all
 * drawn from dice with a given seed. `makeSociety` adds the lords first, then the later stages
 * work on the list of their role ids and look the lords up in the world. The order matters: unique
 * generals change the defence teams, which decide the ladder and garrison the cities, and the
 * cities go to guilds that must exist by then. `setUpRingOf` also serves the running world, which
 * sets up rings later on.
 */
#include "localserver/world/making.h"

#include <fmt/format.h>

#include "localserver/rules/dice.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/names.h"
#include "localserver/rules/teams.h"
#include "localserver/world/phrases.h"
#include "localserver/world/society.h"
#include "rules/gates.h"
#include "rules/guild.h"

namespace localserver {
namespace {

using rules::kArenaLevel;
using rules::kGuildLevel;
using rules::kRingLevel;

/// A lord's things are numbered in the range that `addLord` would give his place among the lords, so no two lords ever
/// share an id, whoever plays them.
constexpr int kIdsPerLord = 100'000;
// The lord at place 2 starts from 10,200,000 and the next from 10,300,000.
constexpr int kFirstThingId = 10'000'000;
constexpr int kSkillSlots = 4;
// Limits only what `raise` adds; a general who starts with more stars keeps them.
constexpr int kTopStar = 5;
constexpr int kTopUnsealLevel = 10;
using tables::kTopPost;

/// Most lords are young; a few have reached the top.
int drawLevel(Dice& dice) {
    // The exponent pulls draws down: a middling 0.5 becomes 0.33, so about half the lords fall in
    // the lowest third of the levels.
    return 1 + static_cast<int>(std::pow(dice.uniform(), 1.6) * tables::kTopLevel);
}

int drawVip(const tables::Config& cfg, Dice& dice, int level) {
    if (dice.chance(0.5)) return 0;
    // At level 40 the draw is from 1 to 7, cut to the highest VIP level in the tables.
    return std::min(cfg.getTopVip(), 1 + dice.below(2 + level / 8));
}

std::string uniqueName(Dice& dice, const World& world, std::set<std::string>& taken) {
    // Goes on until a name is free, so the supply of names must be larger than the number of
    // lords.
    for (;;) {
        std::string name = drawLordName(dice);
        if (!taken.contains(name) && !isNameTaken(world, name)) {
            taken.insert(name);
            return name;
        }
    }
}

/// The strongest recommended piece of each part that he may wear, now and then none.
void equip(const tables::Config& cfg, Dice& dice, protocol::GeneralData& general) {
    const tables::RightEquipRow* recommended = cfg.rightEquip.find(general.cfgid());
    if (!recommended) return;
    for (const std::vector<int>& part : recommended->parts) {
        if (dice.chance(0.2)) continue;
        for (const int equipId : part) {
            const tables::EquipRow* piece = cfg.equip.find(equipId);
            // Each piece he may wear replaces the one before it in the same part, so the last one
            // stays. This relies on the table naming weaker pieces first: from pieces for levels
            // 10, 30 and 50, a general of level 35 ends with the second.
            if (piece && piece->useLevel <= general.level()) setEquipment(general, piece->part, equipId);
        }
    }
}

/// Generals gather with the years: three at first, fifteen at the top.
std::vector<int> drawRoster(const tables::Config& cfg, Dice& dice, int level) {
    std::vector<int> pool;
    for (const tables::GeneralRow& row : cfg.general) {
        // Unique generals are left out here; `giveUniqueGenerals` hands them out afterwards, each
        // to one lord at most.
        if (!cfg.isGeneralInUnique(row.id)) pool.push_back(row.id);
    }
    // Level 30 gives eight. The size of the pool is the upper limit because the loop below refuses
    // duplicates and could not end with a higher count.
    const int count = std::min<int>(std::ssize(pool), 3 + level / 6);
    std::vector<int> roster;
    while (std::ssize(roster) < count) {
        const int id = pool[dice.below(std::ssize(pool))];
        if (std::ranges::find(roster, id) == roster.end()) roster.push_back(id);
    }
    return roster;
}

void raise(const tables::Config& cfg, Dice& dice, protocol::GeneralData& general, int lordLevel) {
    // Up to a fifth below the lord: at level 50 his generals have levels 40 to 50.
    general.set_level(std::max(1, lordLevel - dice.below(1 + lordLevel / 5)));
    const std::int64_t earned = std::min<std::int64_t>(kTopStar, general.star() + dice.below(1 + lordLevel / 20));
    general.set_star(std::max(general.star(), earned));
    // Later slots lag behind: at level 40 the first skill gets 20 or 13, the fourth 8 or 6, and
    // none falls below 1. The entries are appended, so this must run only once for a general.
    for (int slot = 0; slot < kSkillSlots; ++slot)
        general.add_skilldata()->set_skilllevel(
            std::max<std::int64_t>(1, general.level() / (2 + slot + dice.below(2))));
    // Comes after the level is set, since that decides which pieces he may wear.
    equip(cfg, dice, general);
}

/// His best five by power, strongest first.
std::vector<int> strongestOf(const tables::Config& cfg, const Lord& lord) {
    // Power stands first in the pair, so it decides the order; between equals the higher unit id
    // goes first, which keeps the result the same on each call.
    std::vector<std::pair<int, int>> byPower;
    for (const protocol::GeneralData& unit : lord.role().generalsdata())
        byPower.emplace_back(describeUnit(cfg, lord, unit).power(), unit.id());
    std::ranges::sort(byPower, std::greater<>());
    std::vector<int> ids;
    for (const auto& [power, id] : byPower) {
        if (ids.size() < kTeamSize) ids.push_back(id);
    }
    return ids;
}

Lord& addServerLord(const tables::Config& cfg, World& world, Dice& dice, int roleId, const std::string& name,
                    Millis now) {
    // Taken before the lord is added, so it is his own place, counting from 0.
    const int number = world.lords_size();
    Lord& lord = *world.add_lords();
    lord.set_lastid(kFirstThingId + number * kIdsPerLord);
    lord.set_staminacountedto(now);
    protocol::RoleData& role = *lord.mutable_role();
    const int level = drawLevel(dice);
    role.set_roleid(roleId);
    role.set_passport(fmt::format("\x01{}", roleId));
    role.set_name(name);
    role.set_level(level);
    role.set_vip(drawVip(cfg, dice, level));
    role.set_pay(cfg.vip.at(role.vip()).gold);
    role.set_materiallevel(1 + level / 8);
    // The token matches a post that grows with the level, the tenth at level 30, plus up to 19.
    // `holdCities` works the post back out of it.
    role.set_token(cfg.positions.at(std::clamp(level / 3, 1, kTopPost)).require + dice.below(20));
    // Grows with the square of the level: from 800 to 3600 at level 20.
    role.set_prestige(level * level * (2 + dice.below(8)));
    role.set_integral(dice.below(50 * level + 1));
    // Every part starts with the same unseal level, 5 for a lord of level 40.
    role.mutable_unseallevel()->Resize(tables::kEquipParts, std::min(kTopUnsealLevel, level / 8));
    lord.set_contribution(dice.below(40 * level + 1));

    for (const int cfgId : drawRoster(cfg, dice, level)) {
        if (protocol::GeneralData* general = addUnit(cfg, lord, cfgId)) raise(cfg, dice, *general, level);
    }
    // Takes the look of the first general, so at least one must have been added by now.
    role.set_figure(cfg.general.at(role.generalsdata(0).cfgid()).icon);
    // Must follow the raising of the generals, as their power decides who is in the team.
    setDefenceTeam(cfg, lord, strongestOf(cfg, lord));
    return lord;
}

/// Each unique general waits for a master now and then; the others have one among the strongest lords.
void giveUniqueGenerals(const tables::Config& cfg, World& world, Dice& dice, const std::vector<int>& lordIds) {
    std::vector<Lord*> strong;
    for (const int id : lordIds) {
        Lord& lord = roleOf(world, id);
        if (lord.role().level() >= 40) strong.push_back(&lord);
    }
    // Where no lord has reached level 40, every unique general stays without a master.
    if (strong.empty()) return;
    for (const tables::GeneralRow& row : cfg.general) {
        // Ordinary generals are passed over before the dice are rolled; of the unique ones about
        // six in ten find a master.
        if (!cfg.isGeneralInUnique(row.id) || dice.chance(0.4)) continue;
        Lord& master = *strong[dice.below(std::ssize(strong))];
        if (protocol::GeneralData* general = addUnit(cfg, master, row.id)) {
            raise(cfg, dice, *general, master.role().level());
            // The newcomer may be stronger than someone in the team, so it is chosen again.
            setDefenceTeam(cfg, master, strongestOf(cfg, master));
        }
    }
}

std::string uniqueGuildName(Dice& dice, const World& world) {
    // As with lords' names, there must be more pairs of head and tail than guilds.
    for (;;) {
        std::string name = std::string(dice.pick(kGuildNameHeads)) + dice.pick(kGuildNameTails);
        const auto& guilds = world.society().guilds();
        if (std::ranges::none_of(guilds, [&](const Guild& guild) { return guild.name() == name; })) return name;
    }
}

void makeGuilds(World& world, Dice& dice, const std::vector<int>& lordIds, int count, Millis now) {
    std::vector<Lord*> free;
    for (const int id : lordIds) {
        Lord& lord = roleOf(world, id);
        if (lord.role().level() >= kGuildLevel) free.push_back(&lord);
    }
    // The strongest found the guilds; the rest join them.
    std::ranges::stable_sort(free, std::greater<>(), [](const Lord* lord) { return lord->role().level(); });
    std::vector<Guild*> guilds;
    // With fewer lords of the needed level than guilds asked for, only as many guilds are founded.
    const int founders = std::min<int>(count, std::ssize(free));
    for (int i = 0; i < founders; ++i) {
        Lord& leader = *free[i];
        Guild& guild =
            foundGuild(world, leader, uniqueGuildName(dice, world), dice.pick(kAnnouncements), now - kDay * (40 + i));
        // A leader of level 60 gets a hall of 8 to 10, within the limits. The other buildings
        // stand up to two levels lower, never above the hall and never below 1.
        const auto hall =
            static_cast<int>(std::clamp<std::int64_t>(leader.role().level() / 6 - dice.below(3), 1, kTopBuildingLevel));
        for (int building = 0; building < kBuildings; ++building) {
            const int level = building == 0 ? hall : std::max(1, hall - dice.below(3));
            guild.set_levels(building, level);
            // Some wear is taken off the full durability: at level 5, up to 149 points.
            guild.set_durability(building, rules::topDurability(level) - dice.below(30 * level));
        }
        addStock(guild, dice.below(fundsCap(guild)), dice.below(materialCap(guild)), dice.below(materialCap(guild)),
                 dice.below(materialCap(guild)));
        guilds.push_back(&guild);
    }
    std::vector<Lord*> joiners(free.begin() + founders, free.end());
    // The list is still sorted by level. Shuffling it keeps the strongest from getting the first
    // seats, from which the deputies are taken below.
    for (std::size_t i = joiners.size(); i > 1; --i)
        std::swap(joiners[i - 1], joiners[dice.below(static_cast<int>(i))]);
    for (Lord* lord : joiners) {
        // About one in seven stays without a guild, which leaves lords to apply to players' guilds
        // later.
        if (dice.chance(0.15) || guilds.empty()) continue;
        Guild& guild = *guilds[dice.below(std::ssize(guilds))];
        // A lord who draws a full guild does not try another and stays free.
        if (guild.members_size() >= memberCap(guild)) continue;
        // Everyone joined less than 30 days ago, and thus after the founding of his guild, which
        // lies at least 40 days back.
        joinGuild(world, guild, *lord, now - kDay * dice.below(30) - kMinute * dice.below(24 * 60));
    }
    for (Guild* guild : guilds) {
        // One or two deputies, but none where the leader is alone. The leader holds place 0, so
        // the loop starts at 1.
        const int deputies = std::min(guild->members_size() - 1, 1 + dice.below(2));
        for (int i = 1; i <= deputies; ++i) guild->mutable_members(i)->set_authority(kDeputy);
        // About half of them keep a general on guard duty in the barracks, for their mates to hire.
        for (const GuildMember& member : guild->members()) {
            Lord& lord = roleOf(world, member.roleid());
            const auto& roster = lord.role().generalsdata();
            if (dice.chance(0.5)) lord.set_guardid(roster[dice.below(roster.size())].id());
        }
    }
}

/// By the power of their defence teams, the strongest on top; the fights of the days to come reorder it.
void makeLadder(const tables::Config& cfg, World& world, const std::vector<int>& lordIds) {
    std::vector<std::pair<int, int>> byStrength;
    for (const int id : lordIds) {
        const Lord& lord = roleOf(world, id);
        if (lord.role().level() < kArenaLevel) continue;
        // The id is negated so that the falling sort puts the lower id first among equals: -101
        // comes before -102. The sign is turned back when the ladder is written.
        byStrength.emplace_back(powerOf(cfg, lord, unitIdsOf(lord.role().arenaformation())), -id);
    }
    std::ranges::sort(byStrength, std::greater<>());
    for (const auto& [power, id] : byStrength) world.mutable_society()->add_ladder(-id);
}

/// A guild city to one of the stronger guilds, a county to one of their members while his post allows him another,
/// each garrisoned by its owner's defence team.
void holdCities(const tables::Config& cfg, World& world, Dice& dice) {
    const auto& guilds = world.society().guilds();
    if (guilds.empty()) return;
    std::map<int, int> counties;
    for (const auto& [areaId, cities] : cfg.getGangAreas()) {
        for (const auto& [cityId, city] : cities) {
            if (dice.chance(0.4)) continue;
            // Guilds were founded in the order of their leaders' levels, so the first eight have
            // the strongest leaders.
            const Guild& guild = guilds[dice.below(std::min(guilds.size(), 8))];
            const GuildMember& member = guild.members(dice.below(guild.members_size()));
            if (city->cityClass == 1) {
                const int token = roleOf(world, member.roleid()).role().token();
                // Finds the post he holds now: the first whose successor requires more than his
                // token, or the last of all. With requirements of 0, 100 and 300, a token of 150
                // gives the second.
                const auto post = std::ranges::find_if(cfg.positions, [&](const tables::PositionRow& row) {
                    const tables::PositionRow* next = cfg.positions.find(row.id + 1);
                    return !next || next->require > token;
                });
                // A member who already has all the counties of his post is not replaced by
                // another; the county stays without an owner.
                if (post == cfg.positions.end() || counties[member.roleid()] >= post->city) continue;
                ++counties[member.roleid()];
            }
            CityHold& hold = holdOf(world, cityId);
            // The meaning of the owner's id depends on the class of the city: a lord's role id for
            // a county, a guild's id for the others. Code that reads it must check the class
            // first.
            hold.set_ownerid(city->cityClass == 1 ? member.roleid() : guild.id());
            const Lord& keeper = roleOf(world, member.roleid());
            setGarrison(world, keeper, cityId, 1, unitIdsOf(keeper.role().arenaformation()));
        }
    }
}

}  // namespace

void setUpRingOf(World& world, Dice& dice, const Lord& owner, Millis now) {
    const std::vector<int> best = unitIdsOf(owner.role().arenaformation());
    std::vector<std::vector<int>> teams = {best};
    if (owner.role().generalsdata_size() >= 8 && dice.chance(0.4)) {
        teams = {{}, {}, {}};
        int place = 0;
        // Deals the generals out in turn, so the teams differ in size by one at most: eight make
        // 3, 3 and 2.
        for (const protocol::GeneralData& unit : owner.role().generalsdata()) teams[place++ % 3].push_back(unit.id());
    }
    const int count = 5 * (1 + dice.below(4));
    Ring& ring = setUpRing(world, owner, teams, 10'000 * (1 + dice.below(10)), count, now);
    // Drawn below `count`, so a new ring is never used up from the start.
    ring.set_killcount(dice.below(count));
}

void makeSociety(const tables::Config& cfg, World& world, std::uint32_t seed, Millis now, SocietySize size) {
    // One sequence of dice runs through the whole making, so a draw added or moved changes all
    // that follows it.
    Dice dice(seed);
    Society& society = *world.mutable_society();
    society.set_seed(seed);
    // The life of the world starts from here, with no earlier steps to catch up on.
    society.set_livedto(now);
    // Read before the first lord is added, so it marks where the server's lords begin behind those
    // already there.
    society.set_firstlordplace(world.lords_size());
    std::set<std::string> taken;
    std::vector<int> lordIds;
    for (int i = 0; i < size.lords; ++i) {
        const int roleId = kFirstServerRoleId + i;
        addServerLord(cfg, world, dice, roleId, uniqueName(dice, world, taken), now);
        lordIds.push_back(roleId);
    }
    giveUniqueGenerals(cfg, world, dice, lordIds);
    makeGuilds(world, dice, lordIds, size.guilds, now);
    makeLadder(cfg, world, lordIds);
    holdCities(cfg, world, dice);
    for (const int id : lordIds) {
        const Lord& lord = roleOf(world, id);
        if (lord.role().level() >= kRingLevel && dice.chance(0.2)) setUpRingOf(world, dice, lord, now);
    }
}

}  // namespace localserver
