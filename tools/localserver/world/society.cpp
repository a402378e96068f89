/*
 * Reads and changes the lords, guilds, arena order, rings, city records and chat stored in one
 * `World`. Lookups return pointers or references into the world's own lists, so anything found
 * must be used before its element is erased. Functions that can refuse do so through `require`,
 * mostly ahead of their first write. Membership is stored twice, in the guild's member list and in
 * the lord's `gangid`, and founding, joining, leaving and disbanding write both sides. Teams are
 * stored as unit ids or text and matched against the owner's present roster when read.
 */
#include "localserver/world/society.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "localserver/rules/chat.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/names.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/teams.h"
#include "rules/guild.h"

namespace localserver {
namespace {

// The dividing line that `isServerPlayed` tests, and the base that `findRole` subtracts to work
// out a player's place in the list.
constexpr int kFirstPlayerRoleId = 1'000'001;
// These two are the `type` values of a card entry, a numbering apart from `tables::UnitType`,
// which is why `teamCardText` translates between them.
constexpr int kGeneralEntry = 4;
constexpr int kMachineEntry = 5;

// The ASCII space and the full-width space of Chinese text. Tabs and line breaks need no mention,
// since `sharedText` refuses control characters before it trims.
bool isBlank(char32_t character) {
    return character == U' ' || character == U'\u3000';
}

/// An embedding, override or isolate, which would turn the text of everything after it around.
bool isDirectionOverride(char32_t character) {
    return (character >= U'\u202a' && character <= U'\u202e') || (character >= U'\u2066' && character <= U'\u2069');
}

/// Blank, or drawn as nothing at all: joiners, marks, fillers, variation selectors and tags.
bool isInvisible(char32_t character) {
    // Both ends of a range belong to it, so a single character is written as a pair of equals.
    // U+200B, the zero-width space, falls within U+2000 to U+200F.
    constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {U'\u00ad', U'\u00ad'}, {U'\u034f', U'\u034f'}, {U'\u061c', U'\u061c'}, {U'\u115f', U'\u1160'},
        {U'\u17b4', U'\u17b5'}, {U'\u180b', U'\u180f'}, {U'\u2000', U'\u200f'}, {U'\u202f', U'\u202f'},
        {U'\u205f', U'\u2064'}, {U'\u206a', U'\u206f'}, {U'\u2800', U'\u2800'}, {U'\u3164', U'\u3164'},
        {U'\ufe00', U'\ufe0f'}, {U'\ufeff', U'\ufeff'}, {U'\uffa0', U'\uffa0'}, {U'\U000e0000', U'\U000e0fff'},
    };
    return isBlank(character) || std::ranges::any_of(kRanges, [&](const auto& range) {
               return character >= range.first && character <= range.second;
           });
}

/// The byte length of the character that begins with this byte of valid UTF-8.
int lengthFrom(unsigned char lead) {
    // Judges by the first byte alone, so the caller must stand on a character boundary: 0xE5,
    // which begins 帮, gives 3, but a continuation byte such as 0xB8 would give a meaningless 2.
    return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
}

// Keeps the remaining elements in their order. Elements behind an erased one move up, so pointers
// and iterators into the field must not be used afterwards.
template <class Field, class Predicate>
void eraseWhere(Field& field, Predicate predicate) {
    field.erase(std::remove_if(field.begin(), field.end(), predicate), field.end());
}

// Relies on the authority numbers rising with rank: member 1, deputy 2, leader 3.
int seniority(const GuildMember& member) {
    return member.authority();
}

// Highest authority first, then earliest joined; full ties keep their order. Deputies who joined
// at 500 and 200 and a member who joined at 100 end up as 200, 500, 100. `leaveGuild` takes its
// successor from the front of this order.
void sortMembers(Guild& guild) {
    auto& members = *guild.mutable_members();
    std::stable_sort(members.begin(), members.end(), [](const GuildMember& a, const GuildMember& b) {
        if (seniority(a) != seniority(b)) return seniority(a) > seniority(b);
        return a.joinedat() < b.joinedat();
    });
}

// Requests are stored with the guilds and not with the lord, so every guild has to be visited.
void dropApplicationsOf(World& world, int roleId) {
    for (Guild& guild : *world.mutable_society()->mutable_guilds()) dropApplication(guild, roleId);
}

}  // namespace

// Lords

bool isServerPlayed(const Lord& lord) {
    return lord.role().roleid() < kFirstPlayerRoleId;
}

// Tries the place that the id implies and falls back on a search of the whole list. Player 1000003
// is expected at place 2; with `firstlordplace` 10, the server's lord 100005 is expected at place
// 14.
const Lord* findRole(const World& world, int roleId) {
    // Lords are never taken out, so a lord stands where his id says, unless the world was made in another way.
    const bool isPlayer = roleId >= kFirstPlayerRoleId;
    // Computed in 64 bits because the id may be any int, and a very low one would overflow the
    // subtraction.
    const std::int64_t place = isPlayer ? std::int64_t{roleId} - kFirstPlayerRoleId
                                        : std::int64_t{world.society().firstlordplace()} + roleId - kFirstServerRoleId;
    // The bounds are tested before the element is read, and the id found there must match, so a
    // wrong guess costs only time.
    if (place >= 0 && place < world.lords_size() && world.lords(static_cast<int>(place)).role().roleid() == roleId)
        return &world.lords(static_cast<int>(place));
    // An id that nobody has also ends up here, after a pass over all the lords.
    const auto found = std::ranges::find(world.lords(), roleId, [](const Lord& lord) { return lord.role().roleid(); });
    return found == world.lords().end() ? nullptr : &*found;
}

// `std::as_const` selects the const overload; without it this function would call itself for ever.
// Casting const away is allowed because the caller handed over a mutable world.
Lord* findRole(World& world, int roleId) {
    return const_cast<Lord*>(findRole(std::as_const(world), roleId));
}

// Depends on `require` not returning when its condition fails, since the pointer is dereferenced
// straight after.
const Lord& roleOf(const World& world, int roleId) {
    const Lord* lord = findRole(world, roleId);
    require(lord, "REQUEST_PARAM_INVALID");
    return *lord;
}

Lord& roleOf(World& world, int roleId) {
    return const_cast<Lord&>(roleOf(std::as_const(world), roleId));
}

// The pointers belong to the world and must not outlive it.
std::vector<const Lord*> serverLords(const World& world) {
    std::vector<const Lord*> lords;
    for (const Lord& lord : world.lords()) {
        if (isServerPlayed(lord)) lords.push_back(&lord);
    }
    return lords;
}

// Lords with equal points come in no guaranteed order, because a partial sort is not stable.
std::vector<const Lord*> lordsByPoints(const World& world, std::size_t count) {
    std::vector<const Lord*> lords;
    for (const Lord& lord : world.lords()) lords.push_back(&lord);
    const auto points = [](const Lord* lord) { return lord->role().integral(); };
    // Keeps the end of the sorted part within the list: asking for 50 of 30 lords sorts and
    // returns 30.
    const std::size_t kept = std::min(count, lords.size());
    std::ranges::partial_sort(lords, lords.begin() + static_cast<std::ptrdiff_t>(kept), std::greater<>(), points);
    lords.resize(kept);
    return lords;
}

// Tolerant by design of its checks: text that does not parse or is no array gives an empty list,
// and an entry without an integer `value` is passed over. `[{"value":7},{"type":4},{"value":9}]`
// gives 7 and 9. Repeated ids are kept; `storedLineUp` drops them.
std::vector<int> unitIdsOf(const std::string& teamText) {
    std::vector<int> ids;
    // With the last argument false, a parse error gives a discarded value instead of an exception,
    // and the array test below catches it.
    const nlohmann::json entries = nlohmann::json::parse(teamText, nullptr, false);
    if (!entries.is_array()) return ids;
    for (const nlohmann::json& entry : entries) {
        const auto value = entry.is_object() ? entry.find("value") : entry.end();
        if (value != entry.end() && value->is_number_integer()) ids.push_back(value->get<int>());
    }
    return ids;
}

// Never refuses, unlike `setDefenceTeam`, because a roster may have changed since the team was
// stored. Ids 7, 7, 9, where 9 is no longer his, give a line-up of 7 alone.
LineUp storedLineUp(const tables::Config& cfg, const Lord& lord, const std::vector<int>& unitIds) {
    LineUp members;
    std::set<int> taken;
    for (const int unitId : unitIds) {
        const protocol::GeneralData* unit = findUnit(lord, unitId);
        if (!unit || !taken.insert(unitId).second || members.size() >= static_cast<int>(kTeamSize)) continue;
        members.Add(memberOf(cfg, lord, *unit));
    }
    return members;
}

LineUp defenceLineUp(const tables::Config& cfg, const Lord& lord) {
    return storedLineUp(cfg, lord, unitIdsOf(lord.role().arenaformation()));
}

// The line-up is judged before the field is set, so a refused team leaves the former one in place.
// `defenceLineUp` reads the same field back.
void setDefenceTeam(const tables::Config& cfg, Lord& lord, const std::vector<int>& unitIds) {
    lord.mutable_role()->set_arenaformation(teamTextOf(lord, lineUpOf(cfg, lord, unitIds)));
}

// Adds up the ids as given: one that he does not hold adds nothing, and one listed twice counts
// twice.
int powerOf(const tables::Config& cfg, const Lord& lord, const std::vector<int>& unitIds) {
    int power = 0;
    for (const int unitId : unitIds) {
        if (const protocol::GeneralData* unit = findUnit(lord, unitId)) power += describeUnit(cfg, lord, *unit).power();
    }
    return power;
}

// Entries follow the order of the line-up, and an empty one gives `[]`. The unit's id goes under
// `value`, the same key that `unitIdsOf` reads, and `quality` carries the star.
std::string teamCardText(const Lord& lord, const LineUp& members) {
    nlohmann::json entries = nlohmann::json::array();
    for (const protocol::BattleMemberData& member : members) {
        const bool isMachine = member.generaltype() == static_cast<int>(tables::UnitType::kMachine);
        entries.push_back({{"ownerId", lord.role().roleid()},
                           {"ownerName", lord.role().name()},
                           {"type", isMachine ? kMachineEntry : kGeneralEntry},
                           {"value", member.id()},
                           {"priority", member.sort()},
                           {"cfgId", member.cfgid()},
                           {"quality", member.star()},
                           {"level", member.level()}});
    }
    return entries.dump();
}

// The hours follow from the role id alone, so nothing is stored and the answer is the same each
// time. Lord 100001 begins at hour 23 (700007 % 24) and stays 4 hours (3 + 1): he is online at 23,
// 0, 1 and 2.
bool isOnline(const Lord& lord, Millis now, Millis utcOffset) {
    constexpr Millis kHour = 60 * kMinute;
    const int roleId = lord.role().roleid();
    const int hour = static_cast<int>((now + utcOffset) % kDay / kHour);
    const int firstHour = roleId * 7 % 24;
    // Between 3 and 7 hours, by the last digit of the id.
    const int hours = 3 + roleId % 5;
    // Counts the hours since he came on, across midnight. Adding 24 keeps the remainder from going
    // negative: at hour 10 with a start at 23, the bare difference of -13 would pass as less than
    // 4, while the sum gives 11 and he is offline.
    return (hour - firstHour + 24) % 24 < hours;
}

// Returns the first holder in list order, so the answer is unambiguous only for a general that one
// lord at most can hold.
const Lord* masterOf(const World& world, int generalCfgId) {
    for (const Lord& lord : world.lords()) {
        const auto& roster = lord.role().generalsdata();
        if (std::ranges::any_of(roster, [&](const auto& unit) { return unit.cfgid() == generalCfgId; })) return &lord;
    }
    return nullptr;
}

// Guilds

const Guild* findGuild(const World& world, int guildId) {
    // A guild's place cannot be worked out from its id as a lord's can, since `disbandGuild`
    // erases from the list and the later guilds move up.
    const auto& guilds = world.society().guilds();
    const auto found = std::ranges::find(guilds, guildId, &Guild::id);
    return found == guilds.end() ? nullptr : &*found;
}

Guild* findGuild(World& world, int guildId) {
    return const_cast<Guild*>(findGuild(std::as_const(world), guildId));
}

Guild& guildOf(World& world, int guildId) {
    Guild* guild = findGuild(world, guildId);
    require(guild, "GANG_NOT_EXSIT");
    return *guild;
}

const GuildMember* findMember(const Guild& guild, int roleId) {
    const auto found = std::ranges::find(guild.members(), roleId, &GuildMember::roleid);
    return found == guild.members().end() ? nullptr : &*found;
}

GuildMember* findMember(Guild& guild, int roleId) {
    return const_cast<GuildMember*>(findMember(std::as_const(guild), roleId));
}

// A guild without a leader is refused with the same code as an unknown guild.
const Lord& leaderOf(const World& world, const Guild& guild) {
    const auto leader = std::ranges::find(guild.members(), kLeader, &GuildMember::authority);
    require(leader != guild.members().end(), "GANG_NOT_EXSIT");
    return roleOf(world, leader->roleid());
}

// Buildings count from 1 and the list from 0, so the hall is `levels(0)`. A building that has no
// entry counts as level 0.
int levelOf(const Guild& guild, Building building) {
    return building <= guild.levels_size() ? guild.levels(building - 1) : 0;
}

// A hall of level 3 allows 2 × 3 + 6 = 12 members. The `rules::` prefix picks the function that
// takes a level.
int memberCap(const Guild& guild) {
    return rules::memberCap(levelOf(guild, kHall));
}

int fundsCap(const Guild& guild) {
    return rules::fundsCap(levelOf(guild, kWarehouse));
}

int materialCap(const Guild& guild) {
    return rules::materialCap(levelOf(guild, kWarehouse));
}

// What exceeds a cap is lost and what is lacking is not reported, so a caller who charges a price
// must check the stock first. With a cap of 2000, 1900 + 300 ends at 2000 and 1900 - 2500 at 0.
void addStock(Guild& guild, int money, int wood, int iron, int stone) {
    const auto within = [](int held, int change, int cap) {
        // The sum is made in 64 bits, so a huge change is clamped and does not overflow.
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{held} + change, 0, cap));
    };
    guild.set_money(within(guild.money(), money, fundsCap(guild)));
    guild.set_wood(within(guild.wood(), wood, materialCap(guild)));
    guild.set_iron(within(guild.iron(), iron, materialCap(guild)));
    guild.set_stone(within(guild.stone(), stone, materialCap(guild)));
}

// All the refusals stand before the first change, so a refused founding leaves the world as it
// was. The reference returned points into the society's list and ends with the guild.
Guild& foundGuild(World& world, Lord& leader, const std::string& name, const std::string& announce, Millis now) {
    require(leader.role().gangid() == 0, "GANG_ALREADY_JOINED");
    // Names are compared in the trimmed and cut form in which they are stored, so blanks around a
    // taken name do not make it a new one.
    const std::string checkedName = sharedText(name, kLongestGuildName);
    // An empty announcement is let through here because `sharedText` would refuse it; one made
    // only of blanks is still refused.
    const std::string checkedAnnouncement = announce.empty() ? "" : sharedText(announce, kLongestAnnouncement);
    require(std::ranges::none_of(world.society().guilds(), [&](const Guild& g) { return g.name() == checkedName; }),
            "GANG_NAME_EXIST");

    Society& society = *world.mutable_society();
    // The last id is stored apart from the guilds, so a disbanded guild's id is not given out
    // again. From 0, the first guild gets 1000001 and the next 1000002.
    const int id = std::max(society.lastguildid() + 1, kFirstGuildId);
    society.set_lastguildid(id);
    Guild& guild = *society.add_guilds();
    guild.set_id(id);
    guild.set_name(checkedName);
    guild.set_announce(checkedAnnouncement);
    guild.set_foundedat(now);
    // Levels and durability are parallel lists with one entry per building, and must grow
    // together.
    for (int building = 0; building < kBuildings; ++building) {
        guild.add_levels(1);
        guild.add_durability(rules::topDurability(1));
    }
    GuildMember& member = *guild.add_members();
    member.set_roleid(leader.role().roleid());
    member.set_authority(kLeader);
    member.set_joinedat(now);
    leader.mutable_role()->set_gangid(id);
    dropApplicationsOf(world, leader.role().roleid());
    return guild;
}

// Both refusals come before any change. The newcomer is appended without sorting, so the member
// list is not in order of seniority until `leaveGuild` sorts it.
void joinGuild(World& world, Guild& guild, Lord& lord, Millis now) {
    require(lord.role().gangid() == 0, "GANG_ALREADY_JOINED");
    require(guild.members_size() < memberCap(guild), "GANG_MEMBER_FULL");
    GuildMember& member = *guild.add_members();
    member.set_roleid(lord.role().roleid());
    member.set_authority(kMember);
    member.set_joinedat(now);
    lord.mutable_role()->set_gangid(guild.id());
    dropApplicationsOf(world, lord.role().roleid());
}

void leaveGuild(World& world, Lord& lord) {
    // The guild must be looked up before the next line clears the id that names it.
    Guild* guild = findGuild(world, lord.role().gangid());
    lord.mutable_role()->set_gangid(0);
    // Reached by a lord in no guild, or whose id names a guild that is gone; his `gangid` is 0 by
    // now either way.
    if (!guild) return;
    auto& members = *guild->mutable_members();
    const auto found = std::ranges::find(members, lord.role().roleid(), &GuildMember::roleid);
    if (found != members.end()) members.erase(found);
    // Disbanding destroys the object that `guild` points to, so nothing may touch it afterwards.
    if (members.empty()) return disbandGuild(world, guild->id());
    // After sorting, a leader who is still there stands first and nothing changes. If he was the
    // one who left, the front member is the successor and is promoted.
    sortMembers(*guild);
    if (members.begin()->authority() != kLeader) members.begin()->set_authority(kLeader);
}

void disbandGuild(World& world, int guildId) {
    // Goes through all the lords and not the member list, which also covers a call from
    // `leaveGuild`, when the list is already empty.
    for (Lord& lord : *world.mutable_lords()) {
        if (lord.role().gangid() == guildId) lord.mutable_role()->set_gangid(0);
    }
    Society& society = *world.mutable_society();
    auto& guilds = *society.mutable_guilds();
    const auto found = std::ranges::find(guilds, guildId, &Guild::id);
    if (found != guilds.end()) guilds.erase(found);
    for (CityHold& hold : *society.mutable_cities()) {
        // Only the challenge is withdrawn from such a city. The challenger and the end time are
        // cleared together, so no deadline remains without a challenger.
        if (hold.challengerid() == guildId) {
            hold.clear_challengerid();
            hold.clear_challengeendsat();
        }
    }
    // A county's owner is a lord, whose ids never meet a guild's.
    eraseWhere(*society.mutable_cities(), [&](const CityHold& hold) { return hold.ownerid() == guildId; });
}

// Does not look at the member cap: a full guild can still be asked, and `joinGuild` decides on the
// room. A lord may have requests with several guilds at once.
void applyToGuild(Guild& guild, const Lord& lord, Millis now) {
    require(lord.role().gangid() == 0, "GANG_ALREADY_JOINED");
    const int roleId = lord.role().roleid();
    require(std::ranges::find(guild.applications(), roleId, &GuildApplication::roleid) == guild.applications().end(),
            "GANG_ALREADY_APPLY");
    GuildApplication& application = *guild.add_applications();
    application.set_roleid(roleId);
    application.set_at(now);
}

void dropApplication(Guild& guild, int roleId) {
    eraseWhere(*guild.mutable_applications(),
               [&](const GuildApplication& application) { return application.roleid() == roleId; });
}

// An empty text clears the announcement, while one of blanks alone is refused, the same rule as in
// `foundGuild`.
void setAnnouncement(Guild& guild, const std::string& announce) {
    guild.set_announce(announce.empty() ? "" : sharedText(announce, kLongestAnnouncement));
}

std::vector<int> applicationsOf(const World& world, int roleId) {
    std::vector<int> ids;
    for (const Guild& guild : world.society().guilds()) {
        if (std::ranges::find(guild.applications(), roleId, &GuildApplication::roleid) != guild.applications().end())
            ids.push_back(guild.id());
    }
    return ids;
}

// The ranking arena

int rankOf(const World& world, int roleId) {
    // The place in the list is the rank less one. As no rank is 0, callers can use the result
    // directly as a condition.
    const auto& ladder = world.society().ladder();
    const auto found = std::ranges::find(ladder, roleId);
    return found == ladder.end() ? 0 : static_cast<int>(found - ladder.begin()) + 1;
}

int enterLadder(World& world, int roleId) {
    // This check keeps a lord from standing on the ladder twice.
    if (const int rank = rankOf(world, roleId)) return rank;
    world.mutable_society()->add_ladder(roleId);
    return world.society().ladder_size();
}

// Powers are worked out afresh for each lord passed on the way down, and `roleOf` refuses if an id
// on that way belongs to nobody.
int enterLadderByStrength(const tables::Config& cfg, World& world, int roleId) {
    if (const int rank = rankOf(world, roleId)) return rank;
    const auto strength = [&](int id) {
        const Lord& lord = roleOf(world, id);
        return powerOf(cfg, lord, unitIdsOf(lord.role().arenaformation()));
    };
    const int own = strength(roleId);
    auto& ladder = *world.mutable_society()->mutable_ladder();
    // Strictly weaker, so equals stay above the newcomer. The ladder need not be in order of
    // power, as `swapRanks` reorders it: with powers 900, 500, 700, a newcomer of 600 takes rank
    // 2, though 700 stands below. If nobody is weaker, he comes last.
    const auto place = std::ranges::find_if(ladder, [&](int other) { return strength(other) < own; });
    // Kept as an offset because `Add` may reallocate the list and invalidate `place`.
    const auto rank = place - ladder.begin();
    ladder.Add(roleId);
    // Brings the new last entry to its rank and moves the others down by one: A, B, C, D with
    // offset 1 becomes A, D, B, C.
    std::rotate(ladder.begin() + rank, ladder.end() - 1, ladder.end());
    return static_cast<int>(rank) + 1;
}

// Also null for ranks below 1 and for a ranked id that belongs to no lord.
const Lord* lordAtRank(const World& world, int rank) {
    const auto& ladder = world.society().ladder();
    return rank >= 1 && rank <= ladder.size() ? findRole(world, ladder[rank - 1]) : nullptr;
}

// Both ranks are read and checked before anything moves. Naming the same lord twice changes
// nothing.
void swapRanks(World& world, int firstRoleId, int secondRoleId) {
    const int first = rankOf(world, firstRoleId);
    const int second = rankOf(world, secondRoleId);
    require(first > 0 && second > 0, "REQUEST_PARAM_INVALID");
    auto& ladder = *world.mutable_society()->mutable_ladder();
    std::swap(ladder[first - 1], ladder[second - 1]);
}

const Ring* findRing(const World& world, int roleId) {
    const auto& rings = world.society().rings();
    const auto found = std::ranges::find(rings, roleId, &Ring::roleid);
    return found == rings.end() ? nullptr : &*found;
}

// The ring is built aside and stored at the end, so a refusal leaves his former ring standing.
Ring& setUpRing(World& world, const Lord& owner, const std::vector<std::vector<int>>& teams, int money, int count,
                Millis now) {
    Ring ring;
    ring.set_roleid(owner.role().roleid());
    ring.set_type(teams.size() > 1 ? 2 : 1);
    ring.set_money(money);
    ring.set_count(count);
    ring.set_setat(now);
    // A general of his own, in one team at most, five to a team.
    std::set<int> taken;
    bool isManned = false;
    for (const std::vector<int>& team : teams) {
        // Added even if no unit qualifies, so the teams keep their positions; one manned team is
        // enough for the ring.
        RingTeam& kept = *ring.add_teams();
        for (const int unitId : team) {
            const protocol::GeneralData* unit = findUnit(owner, unitId);
            const bool isGeneral = unit && unit->type() == static_cast<int>(tables::UnitType::kGeneral);
            // The insertion comes last because it marks the unit as used. With ids 1 to 6 in the
            // first team, 1 to 5 are kept and 6 stays free for a later team.
            if (isGeneral && kept.unitids_size() < static_cast<int>(kTeamSize) && taken.insert(unitId).second)
                kept.add_unitids(unitId);
        }
        isManned = isManned || kept.unitids_size() > 0;
    }
    require(isManned, "REQUEST_PARAM_INVALID");
    // Removing the former ring first keeps it to one ring per lord, which `findRing` relies on
    // when it returns the first match.
    takeDownRing(world, owner.role().roleid());
    return *world.mutable_society()->add_rings() = std::move(ring);
}

void takeDownRing(World& world, int roleId) {
    eraseWhere(*world.mutable_society()->mutable_rings(), [&](const Ring& ring) { return ring.roleid() == roleId; });
}

// The territory war

const CityHold* findHold(const World& world, int cityId) {
    const auto& cities = world.society().cities();
    const auto found = std::ranges::find(cities, cityId, &CityHold::cityid);
    return found == cities.end() ? nullptr : &*found;
}

// Asking is enough to create the record, so code that only looks should use `findHold`. A new
// record has only its city id set.
CityHold& holdOf(World& world, int cityId) {
    if (const CityHold* hold = findHold(world, cityId)) return const_cast<CityHold&>(*hold);
    CityHold& hold = *world.mutable_society()->add_cities();
    hold.set_cityid(cityId);
    return hold;
}

// Lord and building together identify a line-up, so one lord can have several in the same city.
const Garrison* findGarrison(const CityHold& hold, int roleId, int buildingId) {
    const auto found = std::ranges::find_if(hold.garrisons(), [&](const Garrison& garrison) {
        return garrison.roleid() == roleId && garrison.buildingid() == buildingId;
    });
    return found == hold.garrisons().end() ? nullptr : &*found;
}

void setGarrison(World& world, const Lord& lord, int cityId, int buildingId, const std::vector<int>& unitIds) {
    CityHold& hold = holdOf(world, cityId);
    const int roleId = lord.role().roleid();
    // The former line-up goes before the new one is known to have anyone in it, which is how a
    // list with none of his units clears the building.
    eraseWhere(*hold.mutable_garrisons(), [&](const Garrison& garrison) {
        return garrison.roleid() == roleId && garrison.buildingid() == buildingId;
    });
    Garrison garrison;
    garrison.set_roleid(roleId);
    garrison.set_buildingid(buildingId);
    for (const int unitId : unitIds) {
        // Repeats are looked for within this line-up only: ids 7, 7, 9, where 9 is not his, leave
        // 7.
        const bool isNew = std::ranges::find(garrison.unitids(), unitId) == garrison.unitids().end();
        if (findUnit(lord, unitId) && isNew && garrison.unitids_size() < static_cast<int>(kTeamSize))
            garrison.add_unitids(unitId);
    }
    if (garrison.unitids_size() > 0) *hold.add_garrisons() = std::move(garrison);
}

// Texts that others read

std::string sharedText(const std::string& text, std::size_t most) {
    // The decoded characters serve for checking and counting; the result is cut out of the
    // original bytes.
    const std::optional<std::u32string> characters = decodeUtf8(text);
    require(characters.has_value(), "REQUEST_PARAM_INVALID");
    // Covers the characters below the space, U+007F to U+009F, and the Unicode line and paragraph
    // separators, which would break a one-line text.
    const bool hasControl = std::ranges::any_of(*characters, [](char32_t c) {
        return c < U' ' || (c >= U'\u007f' && c < U'\u00a0') || c == U'\u2028' || c == U'\u2029';
    });
    require(!hasControl, "REQUEST_PARAM_INVALID");
    const auto first = std::ranges::find_if_not(*characters, isBlank);
    // Searching backwards and taking `base()` gives the position just past the last character that
    // is not blank.
    const auto last = std::find_if_not(characters->rbegin(), characters->rend(), isBlank).base();
    // For blanks alone `first` reaches the end and `last` the beginning, so the test fails; an
    // empty text has both at the same place and fails too.
    require(first < last, "REQUEST_PARAM_INVALID");

    // Characters and their bytes, from the first that is kept.
    std::size_t begin = 0;
    // Steps through characters and bytes together, so the cut cannot split a character. For a
    // full-width space, 帮, 会 and a space, `begin` is 3; `end` is 9 with `most` 8, or 6 with `most`
    // 1.
    for (auto at = characters->begin(); at != first; ++at) begin += lengthFrom(text[begin]);
    std::size_t end = begin;
    for (auto at = first; at != last && static_cast<std::size_t>(at - first) < most; ++at) end += lengthFrom(text[end]);
    return text.substr(begin, end - begin);
}

void sayInChat(World& world, const Lord& speaker, int channel, const std::string& content) {
    sayInChat(*world.mutable_chat(), speaker, channel, content);
}

// Takes the list of lines itself, so it also serves a caller who has no `World` at hand.
void sayInChat(google::protobuf::RepeatedPtrField<ChatLine>& chat, const Lord& speaker, int channel,
               const std::string& content) {
    require(channel == kWorldChannel || channel == kGuildChannel, "REQUEST_PARAM_INVALID");
    // A line must show something, and may not turn the lines of others around.
    const std::optional<std::u32string> characters = decodeUtf8(content);
    // The optional is tested first because the other conditions dereference it. Zero-width
    // characters alone would pass the blank test of `sharedText` but are refused here, and so is
    // an empty text, for which `all_of` is true.
    require(characters && std::ranges::none_of(*characters, isDirectionOverride) &&
                !std::ranges::all_of(*characters, isInvisible),
            "REQUEST_PARAM_INVALID");
    // Guild id 0 marks a line of the world channel; it is all that `addChatLine` is given to tell
    // the channels apart.
    const int gangId = channel == kGuildChannel ? speaker.role().gangid() : 0;
    require(channel == kWorldChannel || gangId != 0, "GANG_NO_JOINING");
    addChatLine(chat, sharedText(content, kLongestChatLine), speaker.role().name(), gangId);
}

}  // namespace localserver
