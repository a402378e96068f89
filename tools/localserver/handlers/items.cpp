// The bag, experience pills, the collection book and the ways to get an item.
#include "localserver/handlers/handlers.h"

namespace localserver {

const Feature kItems = {
    .addHandlers = [](Router&) {},
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
