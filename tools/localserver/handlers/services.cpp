// Chat, tasks, mail, shops, lord info, VIP, the first-recharge gift, sign-in and the developer grants.
#include "localserver/handlers/services.h"

#include "localserver/handlers/handlers.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/mail.h"
#include "localserver/rules/tasks.h"

namespace localserver {
namespace {

void addServiceHandlers(Router& router) {
    addTaskHandlers(router);
    addShopHandlers(router);
    addMailHandlers(router);
    addVipHandlers(router);
    addSignInHandlers(router);
    addDeveloperHandlers(router);
    addRoleInfoHandlers(router);
}

void beginDay(const tables::Config& cfg, Lord& lord) {
    startTaskDay(cfg, lord);
}

void describe(const tables::Config& cfg, const Lord& lord, Millis, protocol::RoleData& role) {
    role.set_havetask1(hasRewardWaiting(cfg, lord, kMainLine));
    role.set_havetask2(hasRewardWaiting(cfg, lord, kDailyLine));
}

/// A mailbox with one mail of every kind: an attachment of seven kinds, a claimed one, a notice and an invitation.
void fillMailbox(Lord& lord, Millis now) {
    constexpr Millis kHour = 60 * kMinute;
    sendMail(lord, now - 30 * kHour, "战场捷报", "主公麾下将士奋勇杀敌，连克数城，威名远扬。特此报捷，以彰战功。",
             "1,20000");
    protocol::MailData& claimed = *lord.mutable_role()->mutable_maildata()->rbegin();
    claimed.set_isread(true);
    claimed.set_isgetattachment(true);
    sendMail(lord, now - 26 * kHour, "天下大势", "近日各路诸侯厉兵秣马，群雄并起。望主公审时度势，早作筹谋。");
    sendInvitation(lord, now - 2 * kHour, 1, lord.role().roleid(), "曹孟德");
    sendMail(lord, now - kHour, "军饷发放", "主公辛苦了！本月军饷与犒赏已送到，请主公查收。",
             "1,20000;2,100;10010,5;10012,2;20111,1;30000,1;10023,10");
}

void prepareVeteran(const tables::Config& cfg, World&, Lord& lord, Millis now) {
    startTaskDay(cfg, lord);
    fillMailbox(lord, now);
}

}  // namespace

const Feature kServices = {
    .addHandlers = addServiceHandlers,
    .beginDay = beginDay,
    .describe = describe,
    .prepareVeteran = prepareVeteran,
};

}  // namespace localserver
