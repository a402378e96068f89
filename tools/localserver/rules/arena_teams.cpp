/*
 * Builds arena teams from two sources and keeps the fight records. Teams from the tables become
 * line-ups without a lord behind them, while a team that a lord names is reduced to unit ids found
 * in his own roster. `strongestOf` supplies ids when there is no saved team to go by.
 */
#include "localserver/rules/arena_teams.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "localserver/rules/holdings.h"

namespace localserver {
namespace {

constexpr int kMostRecords = 20;

// Makes a unit out of a table row, so that `memberOf` can treat it like one from a roster. A
// `cfgid` that the general table lacks makes `at` fail.
protocol::GeneralData unitOf(const tables::Config& cfg, const ArenaMember& member, int id) {
    protocol::GeneralData unit;
    unit.set_id(id);
    unit.set_cfgid(member.cfgid());
    unit.set_type(1);
    unit.set_name(cfg.general.at(member.cfgid()).name);
    unit.set_star(member.star());
    unit.set_level(member.level());
    return unit;
}

// An empty lord for `memberOf`, which takes one, so that no real lord's data enters the figures of
// a table team.
const Lord& nobody() {
    static const Lord lord;
    return lord;
}

}  // namespace

LineUp lineUpOfMembers(const tables::Config& cfg, const ArenaTeam& team, int firstId) {
    LineUp members;
    for (int slot = 0; slot < team.members_size(); ++slot)
        members.Add(memberOf(cfg, nobody(), unitOf(cfg, team.members(slot), firstId + slot)));
    return members;
}

std::string cardTextOf(const LineUp& members) {
    std::vector<std::string> entries;
    for (const protocol::BattleMemberData& member : members) {
        // Doubled braces are fmt's escape for literal ones; the text comes out as a JSON array.
        entries.push_back(fmt::format(R"({{"type":4,"cfgId":{},"quality":{},"level":{}}})", member.cfgid(),
                                      member.star(), member.level()));
    }
    return fmt::format("[{}]", fmt::join(entries, ","));
}

ArenaTeam ownTeamOf(const Lord& lord, const std::string& text) {
    ArenaTeam team;
    // With exceptions off, bad JSON yields a discarded value, which is not an array, and the team
    // stays empty.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!list.is_array()) return team;
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object() || !entry.contains("value") || !entry["value"].is_number_integer()) continue;
        const int unitId = entry["value"].get<int>();
        const protocol::GeneralData* unit = findUnit(lord, unitId);
        // Skips ids he does not own, units of another type and repeats; skipped entries do not use
        // up a place.
        if (!unit || unit->type() != 1 || std::ranges::count(team.unitids(), unitId) > 0) continue;
        team.add_unitids(unitId);
        if (std::ssize(team.unitids()) == kTeamSize) break;
    }
    return team;
}

std::vector<int> strongestOf(const tables::Config& cfg, const Lord& lord) {
    std::vector<std::pair<int, int>> byPower;  // power, id
    for (const protocol::GeneralData& unit : lord.role().generalsdata()) {
        if (unit.type() == 1) byPower.emplace_back(describeUnit(cfg, lord, unit).power(), unit.id());
    }
    // Pairs compare by power first, so of two equals the higher id goes first and the order is the
    // same every time.
    std::ranges::sort(byPower, std::greater());
    std::vector<int> ids;
    for (size_t i = 0; i < std::min(byPower.size(), kTeamSize); ++i) ids.push_back(byPower[i].second);
    return ids;
}

std::string agoText(Millis then, Millis now) {
    // Less than a minute, or a time in the future, shows as 1 minute. Units round down: 119
    // minutes are 1 hour.
    const Millis minutes = std::max<Millis>(1, (now - then) / kMinute);
    if (minutes < 60) return fmt::format("{}分钟", minutes);
    if (minutes < 24 * 60) return fmt::format("{}小时", minutes / 60);
    return fmt::format("{}天", minutes / (24 * 60));
}

void addRecord(google::protobuf::RepeatedPtrField<ArenaRecord>& records, ArenaRecord record) {
    records.Add(std::move(record));
    // Over reversed iterators this moves the last element to the front: a, b, new becomes new, a,
    // b. Trimming from the end then drops the oldest.
    std::rotate(records.rbegin(), records.rbegin() + 1, records.rend());
    while (records.size() > kMostRecords) records.RemoveLast();
}

}  // namespace localserver
