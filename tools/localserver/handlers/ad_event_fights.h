// The requests of the boss attack and of the guard event.
#pragma once

#include "localserver/game/router.h"

namespace localserver {

void addEventFightHandlers(Router& router);

}  // namespace localserver
