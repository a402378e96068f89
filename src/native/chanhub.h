// The channel aggregator, desktop edition: it checks the form of its keys, and logs in whoever gives a name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/lifetime.h"

namespace chanhub {

struct Keys {
    /// A UUID in upper case.
    std::string appKey = "00000000-0000-0000-0000-000000000000";
    /// 32 hexadecimal digits in lower case.
    std::string appSecret = std::string(32, '0');
    /// 32 hexadecimal digits in upper case.
    std::string privateKey = std::string(32, '0');
};

enum class Result {
    InitSucceeded,
    InitFailed,
    LoginSucceeded,
    LoginNetworkError,
    NoLoginNeeded,
    LoginFailed,
    LogoutSucceeded,
    LogoutFailed,
};

const char* describe(Result result);

/// The plug-in that logs the player in. It reports the outcome of its initialisation a step after it is loaded.
class UserPlugin : public engine::Lifetime {
public:
    /// The message of a successful log-in is the player's log-in name.
    using Listener = std::function<void(UserPlugin& plugin, Result result, const std::string& message)>;

    explicit UserPlugin(bool configured);

    /// Not called once its owner is gone.
    void setListener(engine::Owner owner, Listener listener);
    /// Shows the log-in box over the running scene.
    void login();

private:
    void report(Result result, const std::string& message = {});

    engine::Owner owner_;
    Listener listener_;
};

class Agent {
public:
    Agent(const Keys& keys, const std::string& loginCheckUrl);

    void loadAllPlugins();
    /// Empty until the plug-ins are loaded.
    std::shared_ptr<UserPlugin> userPlugin() const { return userPlugin_; }

private:
    bool configured_;
    std::shared_ptr<UserPlugin> userPlugin_;
};

}  // namespace chanhub
