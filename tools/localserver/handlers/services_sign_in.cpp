// The sign-in panel's requests.
#include "localserver/handlers/services.h"
#include "localserver/rules/sign_in.h"
#include "localserver/rules/tasks.h"

namespace localserver {
namespace {

using namespace protocol;

// Shows the sign-in panel and signs the lord in, leaving the rules to describeSignIn and signIn.
// Both get the same clock and UTC offset, so they judge the day alike.
void signInInit(Context& context, const SignInInitRequest& request, SignInInitResponse& response) {
    describeSignIn(context.lord(), request.index(), context.now, context.realm.options.utcOffset, response);
}

void sign(Context& context, const SignInRequest& request, SignInResponse&) {
    // Runs before signIn, as it does before the task screen lists or claims tasks.
    ensureTaskDay(context.cfg, context.lord());
    signIn(context.cfg, context.lord(), request.index(), context.now, context.realm.options.utcOffset);
}

}  // namespace

void addSignInHandlers(Router& router) {
    router.on<SignInInitRequest>(signInInit);
    router.on<SignInRequest>(sign);
}

}  // namespace localserver
