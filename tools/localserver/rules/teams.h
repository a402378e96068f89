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

/// What a guild mate pays to hire the guard for one fight: silver by the guard's power.
tables::Award hirePriceOf(const tables::Config& cfg, const Lord& master, const protocol::GeneralData& guard);
/// As `lineUpOf`, but one member may be a guild mate's guard, whose price the lord pays to the guard's master.
LineUp hireLineUp(const tables::Config& cfg, World& world, Lord& lord, std::vector<int> unitIds);

/// The lord's own members of the line-up as the JSON text of a stored team.
std::string teamTextOf(const Lord& lord, const LineUp& members);

}  // namespace localserver
