// The random map events' requests, beside the recruit platform in the same feature.
#pragma once

#include "localserver/game/router.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

void addAdEventHandlers(Router& router);
/// The city's figure of a general for sale is the general offered.
void showSaleFigures(const tables::Config& cfg, const Lord& lord, protocol::RoleData& role);

/// One event of each kind that has a panel, and an invitation to a boss that a lord of the server found, which a few
/// others have fought already.
void prepareEventsForVeteran(const tables::Config& cfg, World& world, Lord& lord, Millis now);

}  // namespace localserver
