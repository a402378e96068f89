#include "native/sdk_helper.h"

#include <fmt/core.h>

#include <random>

#include "engine/director.h"
#include "engine/io/storage.h"
#include "native/login_box.h"

namespace my {
namespace {

using engine::director;

constexpr char kDeviceKey[] = "devicePassport";
/// Above everything of the client's.
constexpr int kLoginOrder = 20000;
constexpr int kLogoutOrder = 20001;

NativeSide* current = nullptr;

NativeSide& nativeSide() {
    if (!current) throw engine::Error("the native side is not running");
    return *current;
}

std::string installationPassport() {
    engine::Storage& storage = director().storage();
    if (storage.getString(kDeviceKey).empty()) {
        std::random_device entropy;
        storage.setString(kDeviceKey, fmt::format("{:08x}{:08x}", entropy(), entropy()));
        storage.flush();
    }
    return storage.getString(kDeviceKey);
}

}  // namespace

std::string SdkHelper::getLoginPassport() const {
    return nativeSide().passport();
}

void SdkHelper::goToLogin() const {
    nativeSide().passport_ = "";
    director().scheduler().after(nativeSide(), 0, [] { nativeSide().showLogin(); });
}

void SdkHelper::goToLogout() const {
    director().scheduler().after(nativeSide(), 0, [] { nativeSide().showLogout(); });
}

void SdkHelper::submitGameInfo(const std::string& info) const {
    nativeSide().gameInfo_ = info;
}

NativeSide::NativeSide(Callbacks callbacks, std::optional<std::string> devicePassport)
    : callbacks_(std::move(callbacks)), passport_(std::move(devicePassport)) {
    current = this;
}

NativeSide::~NativeSide() {
    current = nullptr;
}

std::string NativeSide::passport() {
    return passport_ ? *passport_ : installationPassport();
}

void NativeSide::showLogin() {
    engine::Scene* scene = director().runningScene();
    if (!scene || (loginBox_ && loginBox_->isRunning())) return;
    auto box = std::make_unique<LoginBox>(
        director().storage().getString(kLastAccountKey), [this](const std::string& account) { onLogin(account); },
        callbacks_.loginFail);
    sceneAwaitingLogin_ = scene;
    loginBox_ = scene->addChild(std::move(box), kLoginOrder);
}

void NativeSide::onLogin(const std::string& account) {
    passport_ = account;
    sceneAwaitingLogin_.reset();
    director().storage().setString(kLastAccountKey, account);
    engine::trap([] { director().storage().flush(); });
    callbacks_.qjLogin();
}

void NativeSide::showLogout() {
    engine::Scene* scene = director().runningScene();
    if (!scene || (logoutBox_ && logoutBox_->isRunning())) return;
    // A player who gave up logging in and then stays after all would be left with nothing to tap.
    const auto stay = [this] {
        if (sceneAwaitingLogin_ && sceneAwaitingLogin_->isRunning()) showLogin();
    };
    auto box = std::make_unique<QuestionBox>("是否退出游戏？", PlainBox::Choice{"确定", callbacks_.exitGame},
                                             PlainBox::Choice{"取消", stay});
    box->makeModal();
    logoutBox_ = scene->addChild(std::move(box), kLogoutOrder);
}

}  // namespace my
