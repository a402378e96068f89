#include "native/chanhub.h"

#include <algorithm>

#include "engine/director.h"
#include "native/login_box.h"

namespace chanhub {
namespace {

constexpr int kLoginOrder = 9000;
constexpr std::string_view kUpperDigits = "0123456789ABCDEF";
constexpr std::string_view kLowerDigits = "0123456789abcdef";

/// Every "x" of the form stands for one of the digits.
bool hasForm(std::string_view key, std::string_view form, std::string_view digits) {
    return std::ranges::equal(key, form, [&](char given, char wanted) {
        return wanted == 'x' ? digits.find(given) != digits.npos : given == wanted;
    });
}

bool areWellFormed(const Keys& keys) {
    const std::string plain(32, 'x');
    return hasForm(keys.appKey, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", kUpperDigits) &&
           hasForm(keys.appSecret, plain, kLowerDigits) && hasForm(keys.privateKey, plain, kUpperDigits);
}

}  // namespace

const char* describe(Result result) {
    switch (result) {
        case Result::InitSucceeded: return "init succeeded";
        case Result::InitFailed: return "init failed";
        case Result::LoginSucceeded: return "log-in succeeded";
        case Result::LoginNetworkError: return "log-in network error";
        case Result::NoLoginNeeded: return "no log-in needed";
        case Result::LoginFailed: return "log-in failed";
        case Result::LogoutSucceeded: return "log-out succeeded";
        case Result::LogoutFailed: return "log-out failed";
    }
    return "unknown result";
}

UserPlugin::UserPlugin(bool configured) {
    engine::director().scheduler().after(
        *this, 0, [this, configured] { report(configured ? Result::InitSucceeded : Result::InitFailed); });
}

void UserPlugin::setListener(engine::Owner owner, Listener listener) {
    owner_ = std::move(owner);
    listener_ = std::move(listener);
}

void UserPlugin::login() {
    const auto answer = [self = engine::Weak<UserPlugin>(this)](Result result, const std::string& message) {
        if (self) self->report(result, message);
    };
    auto box = std::make_unique<my::LoginBox>(
        "", [answer](const std::string& account) { answer(Result::LoginSucceeded, account); },
        [answer] { answer(Result::LoginFailed, ""); });
    engine::director().runningScene()->addChild(std::move(box), kLoginOrder);
}

void UserPlugin::report(Result result, const std::string& message) {
    if (listener_ && owner_.isAlive()) listener_(*this, result, message);
}

Agent::Agent(const Keys& keys, const std::string& loginCheckUrl)
    : configured_(areWellFormed(keys) && loginCheckUrl.starts_with("http")) {}

void Agent::loadAllPlugins() {
    userPlugin_ = std::make_shared<UserPlugin>(configured_);
}

}  // namespace chanhub
