// The generals screen, the armory of siege machines and the smithy.
#include "localserver/handlers/handlers.h"

namespace localserver {

const Feature kGenerals = {
    .addHandlers = [](Router&) {},
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
