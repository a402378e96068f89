// The arena's ranking, ten-kill gauntlet and challenge ring, and its records.
#include "localserver/handlers/handlers.h"

namespace localserver {

const Feature kArena = {
    .addHandlers = [](Router&) {},
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
