/*
 * Runs the screens around log-in, one at a time: account form, server list, story text, first
 * battle and role creation. Each change of screen closes the current one through removeCurLayer
 * before adding its successor. Channel log-ins also pass through here: a name or session id is
 * posted to the account server, and the reply counts only while the account form is still up. On
 * leaving, the scene gives back its sprite sheets and unused textures, though the object itself
 * lives on.
 */
#include "client/login/login_scene.h"

#include "client/base/config.h"
#include "client/base/globals.h"
#include "client/base/log.h"
#include "client/battle/first/battle_guide.h"
#include "client/game.h"
#include "client/login/account_requests.h"
#include "client/login/create_layer.h"
#include "client/login/first_line_ups.h"
#include "client/login/login_layer.h"
#include "client/login/server_list_layer.h"
#include "client/login/text_panel.h"
#include "client/quit.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/widgets/overlays.h"
#include "engine/animation/armature.h"
#include "engine/animation/rig_cache.h"
#include "engine/director.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/scene/painter.h"
#include "engine/text/font.h"
#include "engine/ui/layout_reader.h"
#include "native/chanhub.h"
#include "native/sdk_helper.h"

namespace morvex {

using engine::director;

namespace {

constexpr int kServerListOrder = 1000;
/// Lets a channel's own screen go before the client answers it.
constexpr double kChannelDelay = 0.2;

constexpr const char* kOwnSheets[] = {"GUI/UI_LOG~10.plist", "GUI/UI_Name0.plist", "GUI/Map_attack0.plist",
                                      "GUI/Map_attack1.plist"};

/// Loaded beforehand, so that the ambush appears without a stutter.
constexpr const char* kFirstBattleModels[] = {"1016", "1021", "1029", "1035", "1049",
                                              "1050", "2003", "2009", "2015", "2014"};

}  // namespace

std::unique_ptr<LoginView> screens::makeLoginScene() {
    return std::make_unique<LoginScene>();
}

// The cast yields null both when no scene is held and when the held one is of another type, so
// either case throws.
LoginScene& loginScene() {
    auto* held = dynamic_cast<LoginScene*>(scene().loginScene.get());
    if (!held) throw engine::Error("there is no log-in scene");
    return *held;
}

void screens::gotoFirstBattle() {
    loginScene().gotoFirstBattle();
}

void screens::gotoCreateRole() {
    loginScene().gotoCreateRole();
}

LoginScene::LoginScene() {
    game().viewName = "LoginScene";
    // The aggregator starts when the scene is entered, not when it is built, and only where the
    // SDK is in use without a native channel.
    addEnterListener([this] {
        if (game().useSdk && !isNativeChannel()) startAggregator();
    });
    addExitListener([this] { releaseResources(); });
    addBackKeyListener(askToQuit);
    // A step after the scene has come, so that the pictures read on the way are kept for the screens that show them.
    scheduleOnce(0, [this] { prepareScreens(); });
}

/// The screens after the account form are laid out ahead, and their fixed texts laid into the atlas, while the player
/// fills it in.
void LoginScene::prepareScreens() {
    const std::unique_ptr<engine::Node> screens[] = {engine::loadLayout("GUI/enter_game.ExportJson"),
                                                     CreateLayer::fixedTexts()};
    // Painting into a draw list that is thrown away still makes the font meet each text, which is
    // all that is wanted here. The laid-out screens are dropped when the function ends.
    director().font().prepare([&] {
        engine::DrawList nowhere;
        for (const auto& screen : screens) engine::Painter(nowhere).paintScene(*screen);
    });
}

// The login layer is held by its own type, because sdkLoginFail calls showConfirm on it. The cast
// is needed since a braced list in a loop must have a single type.
void LoginScene::removeCurLayer() {
    for (Screen* screen : {static_cast<Screen*>(_loginLayer.get()), _serverListLayer.get(), _createRoleLayer.get(),
                           _battleLayer.get(), _plotLayer.get()}) {
        if (screen) screen->close();
    }
}

/// The scene is held for the rest of the run, and its last screen would keep its pictures and handlers as long.
void LoginScene::releaseResources() {
    removeCurLayer();
    for (const char* sheet : kOwnSheets) director().spriteFrames().removeSheet(sheet);
    director().removeUnusedTextures();
}

void LoginScene::gotoLogin() {
    removeCurLayer();
    _loginLayer = add<LoginLayer>();
}

void LoginScene::gotoServerList(const AccountReply& reply) {
    removeCurLayer();
    _serverListLayer = addChild(std::make_unique<ServerListLayer>(reply), kServerListOrder);
    Wait::close();
}

// Returns a new panel without text; the caller picks which of the two texts it shows.
TextPanel& LoginScene::showPlot() {
    removeCurLayer();
    TextPanel& plot = add<TextPanel>();
    _plotLayer = plot;
    return plot;
}

void LoginScene::gotoFirstPlotScene() {
    showPlot().createText1();
}

// The models are fetched before the battle is built. 1016, 1021 and 1029 are in neither opening
// line-up, but are fetched along with the rest.
void LoginScene::gotoFirstBattle() {
    removeCurLayer();
    for (const char* model : kFirstBattleModels) director().rigs().get(engine::Armature::fileOf(model));
    _battleLayer = add<BattleGuide>(BattleConfig::BATTLE_TYPE_PVE, firstAttackers(), firstDefenders(), 1);
}

void LoginScene::gotoSecondPlotScene() {
    showPlot().createText2();
}

void LoginScene::gotoCreateRole() {
    removeCurLayer();
    _createRoleLayer = add<CreateLayer>();
}

void LoginScene::gotoSdkLogin(const std::string& name) {
    postChannelLogin("/morvex/loginSdk", {"username", name}, "发生未知错误");
}

void LoginScene::gotoQjLogin(const std::string& sid) {
    postChannelLogin("/morvex/qjLogin", {"sid", sid}, "发生未知错误,请退出游戏重试");
}

// The reply keeps failureTip as a bare pointer, so callers have to pass text that outlives the
// request, as the literals above do. A reply that arrives after the account form has gone is
// ignored, so it cannot pull the player out of a later screen.
void LoginScene::postChannelLogin(const char* path, http::Field field, const char* failureTip) {
    const auto onReply = [this, failureTip](const AccountReply& reply) {
        if (!_loginLayer) return;
        reply.success ? account::enter(reply) : account::refuse(reply, failureTip);
    };
    http::post(*this, config().accountUrl(path), {std::move(field)}, onReply, account::logFailure);
}

void LoginScene::sdkLoginFail() {
    if (!_loginLayer || CHANNEL() != "qj") return;
    scheduleOnce(kChannelDelay, [this] {
        // Tested a second time, because the form may have closed during the delay of 0.2 seconds.
        if (!_loginLayer) return;
        _loginLayer->showConfirm("是否放弃登录游戏？", {"继续登录", [] { my::SdkHelper().goToLogin(); }},
                                 {"退出游戏", [] { my::SdkHelper().goToLogout(); }});
    });
}

// The listener drives the log-in step by step: a successful start asks the plugin to log in, and a
// successful log-in passes its message on to gotoSdkLogin as the name. Other results, failures
// among them, are only logged.
void LoginScene::startAggregator() {
    const auto listener = [this](chanhub::UserPlugin& plugin, chanhub::Result result, const std::string& message) {
        if (result == chanhub::Result::InitSucceeded) {
            plugin.login();
        } else if (result == chanhub::Result::LoginSucceeded) {
            // The message is copied, since the reference belongs to the plugin's call and the
            // timer runs after that has returned.
            scheduleOnce(kChannelDelay, [this, message] { gotoSdkLogin(message); });
        } else {
            cclog("aggregator: %s", chanhub::describe(result));
        }
    };
    Globals& shared = globals();
    // The agent is kept in the globals so that it outlasts this function. The plugins are loaded
    // before the user plugin is asked for.
    shared.ChanhubAgent =
        std::make_shared<chanhub::Agent>(config().settings().sdkKeys, config().accountUrl("/morvex/loginCheck"));
    shared.ChanhubAgent->loadAllPlugins();
    shared.ChanhubUserPlugin = shared.ChanhubAgent->userPlugin();
    shared.ChanhubUserPlugin->setListener(*this, listener);
}

}  // namespace morvex
