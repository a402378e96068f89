// The guild: membership, the compound and its buildings.
#include "localserver/handlers/handlers.h"

namespace localserver {

const Feature kGuild = {
    .addHandlers = [](Router&) {},
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
