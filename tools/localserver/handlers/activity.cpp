// The server-open activity and the turntable lottery.
#include "localserver/handlers/handlers.h"

namespace localserver {

const Feature kActivity = {
    .addHandlers = [](Router&) {},
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
