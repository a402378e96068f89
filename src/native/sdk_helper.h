// The client's way to the distribution channel, and the desktop edition of what lies behind it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/lifetime.h"

namespace engine {
class Node;
}

namespace my {

/// Where the log-in box keeps the last account it took, to offer it again.
inline constexpr char kLastAccountKey[] = "channelAccount";

/// Made afresh for every call.
struct SdkHelper {
    /// The passport on channel "yd", the channel's session id on "qj"; empty when there is none.
    std::string getLoginPassport() const;
    /// Shows the channel's log-in screen, which answers through `qjLogin` or `loginFail`.
    void goToLogin() const;
    /// Asks the player, and then calls `exitGame`.
    void goToLogout() const;
    void submitGameInfo(const std::string& info) const;
};

/// What `SdkHelper` talks to; there is one at a time. Its screens come a step after they are asked for, over
/// whichever scene runs then.
class NativeSide : public engine::Lifetime {
public:
    /// The client's entry points.
    struct Callbacks {
        std::function<void()> qjLogin;
        std::function<void()> loginFail;
        std::function<void()> exitGame;
    };

    /// `devicePassport` is what a channel without a log-in screen knows the player by. Without it, one is drawn once
    /// for this installation.
    NativeSide(Callbacks callbacks, std::optional<std::string> devicePassport);
    ~NativeSide();
    NativeSide(const NativeSide&) = delete;

    /// What the client last told the channel about the lord.
    const std::string& gameInfo() const { return gameInfo_; }

private:
    friend struct SdkHelper;

    std::string passport();
    void showLogin();
    void onLogin(const std::string& account);
    void showLogout();

    Callbacks callbacks_;
    std::optional<std::string> passport_;
    std::string gameInfo_;
    engine::Weak<engine::Node> sceneAwaitingLogin_;
    engine::Weak<engine::Node> loginBox_;
    engine::Weak<engine::Node> logoutBox_;
};

}  // namespace my
