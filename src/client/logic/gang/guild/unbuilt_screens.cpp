#include "client/logic/gang/guild/guild_screens.h"
#include "client/public/log.h"

namespace morvex::guild {

void openGangWareHousePanel() {
    cclog("GangWareHousePanel is not built yet");
}

}  // namespace morvex::guild
