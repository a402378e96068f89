// The handler files of the player's services, each adding the requests of one screen.
#pragma once

#include "localserver/game/router.h"

namespace localserver {

void addTaskHandlers(Router& router);
void addShopHandlers(Router& router);
void addMailHandlers(Router& router);
void addVipHandlers(Router& router);
void addSignInHandlers(Router& router);
void addDeveloperHandlers(Router& router);
void addRoleInfoHandlers(Router& router);

}  // namespace localserver
