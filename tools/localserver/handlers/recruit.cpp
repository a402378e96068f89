// The recruit platform, the unique famous generals and the random map events.
#include "localserver/handlers/handlers.h"

namespace localserver {

const Feature kRecruit = {
    .addHandlers = [](Router&) {},
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
