// The random map events' requests, beside the recruit platform in the same feature.
#pragma once

#include "localserver/game/router.h"

namespace localserver {

void addAdEventHandlers(Router& router);

}  // namespace localserver
