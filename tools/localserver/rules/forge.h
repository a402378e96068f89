// The armory's rule that more than one request follows: which machines are free to recycle.
#pragma once

#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

/// His machines of that kind that guard no city.
std::vector<int> freeMachines(const Lord& lord, int cfgId);

}  // namespace localserver
