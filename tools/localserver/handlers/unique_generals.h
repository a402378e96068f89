// The unique famous generals' requests, beside the recruit platform in the same feature.
#pragma once

#include "localserver/game/router.h"

namespace localserver {

void addUniqueGeneralHandlers(Router& router);
/// The day's gifts and persuasions start again.
void beginUniqueGeneralsDay(RecruitLord& share);
/// `veteran` finds one general whom nobody holds and one whom another lord holds, both with favour enough to fight
/// for, one of his own, and favours of every level with the rest.
void prepareUniqueGeneralsForVeteran(const tables::Config& cfg, World& world, Lord& veteran);

}  // namespace localserver
