// Chat, tasks, mail, shops, lord info, VIP, the first-recharge gift, sign-in and the developer grants.
#include "localserver/handlers/services.h"

#include "localserver/handlers/handlers.h"
#include "localserver/rules/tasks.h"

namespace localserver {
namespace {

void addServiceHandlers(Router& router) {
    addTaskHandlers(router);
}

void beginDay(const tables::Config& cfg, Lord& lord) {
    startTaskDay(cfg, lord);
}

void describe(const tables::Config& cfg, const Lord& lord, Millis, protocol::RoleData& role) {
    role.set_havetask1(hasRewardWaiting(cfg, lord, kMainLine));
    role.set_havetask2(hasRewardWaiting(cfg, lord, kDailyLine));
}

void prepareVeteran(const tables::Config& cfg, World&, Lord& lord, Millis) {
    startTaskDay(cfg, lord);
}

}  // namespace

const Feature kServices = {
    .addHandlers = addServiceHandlers,
    .beginDay = beginDay,
    .describe = describe,
    .prepareVeteran = prepareVeteran,
};

}  // namespace localserver
