// The scene between start-up and the main city. It shows one screen at a time, and carries the channels' log-ins.
#pragma once

#include "client/net/http.h"
#include "client/views.h"

namespace morvex {

class LoginLayer;
class TextPanel;

class LoginScene : public LoginView {
public:
    LoginScene();

    void gotoLogin() override;
    void gotoServerList(const AccountReply& reply);
    void gotoFirstPlotScene() override;
    void gotoFirstBattle();
    void gotoSecondPlotScene() override;
    void gotoCreateRole();
    /// Closes the screen that it shows.
    void removeCurLayer();

    /// The reply to either log-in counts only while the form is shown.
    void gotoSdkLogin(const std::string& name);
    void gotoQjLogin(const std::string& sid) override;
    void sdkLoginFail() override;

private:
    void prepareScreens();
    TextPanel& showPlot();
    void postChannelLogin(const char* path, http::Field field, const char* failureTip);
    void startAggregator();
    void releaseResources();

    engine::Weak<LoginLayer> _loginLayer;
    engine::Weak<Screen> _serverListLayer, _createRoleLayer, _battleLayer, _plotLayer;
};

/// The one that `scene()` holds. Throws before the first `enterLoginScene`.
LoginScene& loginScene();

}  // namespace morvex
