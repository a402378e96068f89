/*
 * Builds the line-up a lord sends to a fight, with at most one guard hired from a guild mate, and
 * writes a line-up as stored text. `hireLineUp` picks the helper out of `guardsOfGuild`, prices
 * him with `hirePriceOf` and moves the silver between the two lords. The other members go through
 * `lineUpOf`, which does the checking.
 */
#include "localserver/rules/teams.h"

#include <fmt/format.h>

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"

namespace localserver {
namespace {

constexpr int kSilverPerPower = 5;

}  // namespace

// The power is computed with the master's own equipment and bonuses, so a guard of power 1200
// costs 6000 silver.
tables::Award hirePriceOf(const tables::Config& cfg, const Lord& master, const protocol::GeneralData& guard) {
    return {tables::kSilver, describeUnit(cfg, master, guard).power() * kSilverPerPower};
}

// The pointers lead into the world's own lords, so the result must not outlive them.
std::vector<Guard> guardsOfGuild(const World& world, const Lord& lord) {
    std::vector<Guard> guards;
    for (const Lord& mate : world.lords()) {
        // Guild id 0 means no guild. Without this test all lords without one would count as mates.
        if (lord.role().gangid() == 0 || mate.role().gangid() != lord.role().gangid()) continue;
        if (const protocol::GeneralData* general = findUnit(mate, mate.guardid())) guards.push_back({&mate, general});
    }
    return guards;
}

LineUp hireLineUp(const tables::Config& cfg, World& world, Lord& lord, std::vector<int> unitIds) {
    std::erase(unitIds, 0);
    require(unitIds.size() <= kTeamSize, "REQUEST_PARAM_INVALID");
    for (const auto& [master, helper] : guardsOfGuild(world, lord)) {
        // The order matters: an id that the lord owns himself is skipped before `erase` can take
        // it out. After a hit, `unitIds` holds the rest of the team, which may be empty when the
        // helper goes alone.
        if (findUnit(lord, helper->id()) || std::erase(unitIds, helper->id()) == 0) continue;
        require(helper->level() <= lord.role().level(), "LEVEL_NOT_REACH");
        // A second helper is left among the ids, and refused as a stranger.
        LineUp members = unitIds.empty() ? LineUp() : lineUpOf(cfg, lord, unitIds);
        members.Add(memberOf(cfg, *master, *helper));
        // The barracks' word: his mates pay silver to hire the guard, and the silver goes to the guard's master.
        const tables::Award price = hirePriceOf(cfg, *master, *helper);
        // The line-up is complete by now, so a team that is refused moves no silver.
        spend(lord, price);
        // The guard's `master` is const, so the lord to be paid is looked up again in the world.
        grant(cfg, roleOf(world, master->role().roleid()), price);
        return members;
    }
    return lineUpOf(cfg, lord, unitIds);
}

std::string teamTextOf(const Lord& lord, const LineUp& members) {
    std::vector<std::string> entries;
    for (const protocol::BattleMemberData& member : members) {
        // A hired helper is not among the lord's units and is left out of the text.
        if (!findUnit(lord, member.id())) continue;
        entries.push_back(fmt::format(
            R"({{"ownerId":{},"type":1,"value":{},"priority":{},"cfgId":{},"quality":{},"level":{}}})",
            lord.role().roleid(), member.id(), member.sort(), member.cfgid(), member.star(), member.level()));
    }
    return fmt::format("[{}]", fmt::join(entries, ","));
}

}  // namespace localserver
