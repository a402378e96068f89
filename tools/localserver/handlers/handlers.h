// The requests that the game server serves, one source file for each part of the game.
#pragma once

#include "localserver/game/router.h"
#include "localserver/rules/features.h"

namespace localserver {

void addCampHandlers(Router& router);
void addChatHandlers(Router& router);
void addExchangeHandlers(Router& router);
void addGangGuardHandlers(Router& router);
void addGuideHandlers(Router& router);
void addSessionHandlers(Router& router);

inline void addHandlers(Router& router) {
    addCampHandlers(router);
    addChatHandlers(router);
    addExchangeHandlers(router);
    addGangGuardHandlers(router);
    addGuideHandlers(router);
    addSessionHandlers(router);
    for (const Feature* feature : kFeatures) feature->addHandlers(router);
}

}  // namespace localserver
