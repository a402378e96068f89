#include "proto/session.pb.h"

#include "localserver/account/accounts.h"
#include "localserver/handlers/handlers.h"
#include "localserver/rules/chat.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/names.h"
#include "localserver/rules/veteran.h"

namespace localserver {
namespace {

using namespace protocol;

/// The first push follows the reply, so that the client learns the hour and the weather.
void enterGame(Context& context) {
    context.caller.nextPush = context.now;
}

/// The connection stays the account's even when this is refused for want of a lord: it goes on to create one.
void login(Context& context, const LoginRequest& request, LoginResponse& response) {
    const std::string& passport = request.passport();
    require(context.realm.accounts.hasSession(passport, request.session_id()), "SESSION_INVALID");
    context.realm.accounts.noteEntered(passport, context.caller.gateId);
    context.realm.admitted[passport] = request.session_id();
    context.caller.passport = passport;
    context.caller.nextPush.reset();

    if (passport == kVeteran && !findLord(context.view(), passport)) {
        addVeteran(context.cfg, context.world(), passport, context.now);
    }
    response.set_finishguide(context.lord().finishguide());
    response.set_historypointguide(context.lord().historypointguide());
    enterGame(context);
}

/// Only the session of the account's last log-in comes back, and only while the account server still holds it.
void reLogin(Context& context, const ReLoginRequest& request, ReLoginResponse&) {
    const auto admitted = context.realm.admitted.find(request.passport());
    require(admitted != context.realm.admitted.end() && admitted->second == request.session_id() &&
                context.realm.accounts.hasSession(request.passport(), request.session_id()),
            "SESSION_INVALID");
    require(findLord(context.view(), request.passport()), "ROLE_NOT_CREATED");
    context.caller.passport = request.passport();
    enterGame(context);
}

void createRole(Context& context, const RoleCreateRequest& request, RoleCreateResponse&) {
    require(request.passport() == context.caller.passport, "SESSION_INVALID");
    requireLordName(request.name());
    addLord(context.cfg, context.world(), request.passport(), request.name(), request.figure(), context.now);
    addChatLine(context.world(), fmt::format("{}举起义旗，加入了乱世之争", request.name()));
    enterGame(context);
}

void randomRoleName(Context& context, const RandomRoleNameRequest&, RandomRoleNameResponse& response) {
    constexpr int kTries = 20;
    for (int i = 0; i < kTries; ++i) {
        response.set_name(drawLordName(context.dice));
        if (!isNameTaken(context.view(), response.name())) break;
    }
}

void heartbeat(Context&, const HeartbeatRequest&, HeartbeatResponse&) {}

}  // namespace

void addSessionHandlers(Router& router) {
    router.on<LoginRequest>(login, Access::kAnyone);
    router.on<ReLoginRequest>(reLogin, Access::kAnyone);
    router.on<HeartbeatRequest>(heartbeat, Access::kAnyone);
    router.on<RoleCreateRequest>(createRole);
    router.on<RandomRoleNameRequest>(randomRoleName);
}

}  // namespace localserver
