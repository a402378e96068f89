// The three modes of the arena, each in a file of its own.
#pragma once

#include "localserver/game/router.h"
#include "localserver/rules/units.h"

namespace localserver {

void addArenaRankHandlers(Router& router);
void addArenaTenHandlers(Router& router);
void addArenaRingHandlers(Router& router);

/// Keeps the survivors of a won round, with their hit points and power, for the next one. Refuses a report without any.
LineUp survivorsOf(const LineUp& team, const LineUp& reported);

}  // namespace localserver
