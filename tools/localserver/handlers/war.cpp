// The territory war: the world and its areas, cities, garrisons and guards.
#include "localserver/handlers/handlers.h"

namespace localserver {

const Feature kWar = {
    .addHandlers = [](Router&) {},
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
