// The teams that the picker sends: with a hired guild helper, and saved for the next time.
#pragma once

#include "localserver/rules/units.h"

namespace localserver {

struct Guard {
    const Lord* master;
    const protocol::GeneralData* general;
};

/// The generals that the members of the lord's guild have on guard duty, his own among them.
std::vector<Guard> guardsOfGuild(const World& world, const Lord& lord);

/// As `lineUpOf`, but one member may be a guild mate's guard, whose price the lord pays.
LineUp hireLineUp(const tables::Config& cfg, const World& world, Lord& lord, std::vector<int> unitIds);

/// The lord's own members of the line-up as the JSON text of a stored team.
std::string teamTextOf(const Lord& lord, const LineUp& members);

}  // namespace localserver
