/*
 * Carries out what follows an answer from the account server: keeping the session and moving on,
 * or telling the player and logging. It also stores the last name and password, the password
 * sealed with a box built on a key file in the writable folder.
 */
#include "client/login/account_requests.h"

#include "client/base/log.h"
#include "client/game.h"
#include "client/login/login_scene.h"
#include "client/widgets/messages.h"
#include "engine/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/secret_box.h"
#include "engine/io/storage.h"

namespace morvex::account {
namespace {

constexpr char kNameKey[] = "userName";
constexpr char kPasswordKey[] = "userPsd";

engine::SecretBox passwordBox() {
    return engine::SecretBox(engine::director().files().writableFolder() / "installation.key");
}

}  // namespace

void enter(const AccountReply& reply) {
    // The session is stored before the server list opens, so that it is there for whatever the
    // list does.
    game().sessionId = reply.session_id;
    game().passport = reply.username;
    loginScene().gotoServerList(reply);
}

void refuse(const AccountReply& reply, const std::string& tip) {
    tips(tip);
    cclog("error: %s", reply.error);
}

void logFailure(const http::Failure& failure) {
    cclog("http request error: %s", failure.summary());
}

Credentials remembered() {
    const engine::Storage& storage = engine::director().storage();
    Credentials credentials{.name = storage.getString(kNameKey)};
    // The name is read outside the trap, so a password that fails to open still leaves the name
    // filled in.
    engine::trap([&] { credentials.password = passwordBox().open(storage.getString(kPasswordKey)).value_or(""); });
    return credentials;
}

void remember(const Credentials& credentials) {
    // A full disk is no reason to stop a log-in.
    engine::trap([&] {
        engine::Storage& storage = engine::director().storage();
        // Sealing comes first: if it throws, neither entry is changed.
        storage.setString(kPasswordKey, passwordBox().seal(credentials.password));
        storage.setString(kNameKey, credentials.name);
        storage.flush();
    });
}

}  // namespace morvex::account
