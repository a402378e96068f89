// A team as the pickers edit it and the server stores it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvex {

inline constexpr size_t kTeamSize = 5;

struct TeamEntry {
    /// The values of `type`. The two stored kinds are drawn from their table rows; any other counts as `kPicked`.
    enum Type { kPicked = 1, kStoredGeneral = 4, kStoredMachine = 5 };

    std::int64_t ownerId = 0;
    int type = kPicked;
    /// The member's id.
    std::int64_t value = 0;
    /// Lower stands further in front.
    int priority = 0;
    int cfgId = 0;
    std::optional<int> quality;
    std::optional<int> level;
    std::optional<std::string> ownerName;
    /// Whatever else came with the entry, as a JSON object; it goes back out unchanged.
    std::string otherFields = "{}";
};

using Team = std::vector<TeamEntry>;

/// Anything but a JSON list of entries is the empty team.
Team parseTeam(const std::string& text);
std::string teamText(const Team& team);

}  // namespace morvex
