// The session's cycle: start, connection, log-in, heartbeat, chat poll and stop.
#include <fmt/core.h>

#include "client/base/cfg.h"
#include "client/base/config.h"
#include "client/base/globals.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/i18n/i18n.h"
#include "client/net/dispatcher.h"
#include "client/net/tcp.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/messages.h"
#include "client/widgets/overlays.h"
#include "engine/director.h"
#include "engine/io/assets_manager.h"
#include "engine/io/file_utils.h"
#include "engine/io/storage.h"
#include "native/sdk_helper.h"
#include "proto/chat.pb.h"
#include "proto/guide.pb.h"
#include "proto/session.pb.h"

namespace morvex {

namespace fs = std::filesystem;
using engine::director;

namespace {

constexpr double kGuidePollSeconds = 0.1;
constexpr int kToleratedSilence = 3 * HEART_BEAT_TICK_TIME;
constexpr int kEveryChatChannel = 3;

const fs::path kDescriptorName = "protocol/protocol.pb";
/// Shown over the log-in scene when the descriptor file of the writable folder does not load.
constexpr char kOwnDescriptorNotice[] = "自备的协议描述文件无法读取，已改用游戏自带的协议";
/// Told to the player once the log-in scene is shown, over the log-in box of the native side, which comes at once.
std::string startNotice;
constexpr int kStartNoticeOrder = 20001;

fs::path ownDescriptorFile() {
    return director().files().writableFolder() / kDescriptorName;
}

/// An update's file comes first, then one put into the writable folder, then the installed one.
fs::path findDescriptorFile() {
    const fs::path& name = kDescriptorName;
    const fs::path updatePath = director().storage().getString(engine::kUpdatePathKey);
    std::error_code ignored;
    if (const auto updated = updatePath / "package" / name; !updatePath.empty() && fs::exists(updated, ignored)) {
        return updated;
    }
    const fs::path own = ownDescriptorFile();
    return fs::exists(own, ignored) ? own : director().files().find(name.string()).value_or(own);
}

void registerDescriptorFile(const fs::path& file) {
    dispatcher().codec().registerDescriptors(engine::readFile(file), file.string());
}

/// The clock's last six digits, read backwards.
std::uint64_t seedFrom(std::time_t time) {
    std::string digits = std::to_string(std::max<std::time_t>(time, 0));
    std::ranges::reverse(digits);
    return std::stoull(digits.substr(0, 6));
}

void startNewPlayerRoad() {
    if (!scene().loginScene) scene().enterLoginScene();
    scene().loginScene->gotoFirstPlotScene();
}

void onLoginRefused(const std::string& errorCode) {
    if (errorCode == "ROLE_NOT_CREATED") return startNewPlayerRoad();
    // The server holds no log-in for this connection, and nothing but a new one would make a lord here.
    if (errorCode == "SESSION_INVALID") {
        return alert(ErrorCode(errorCode), {.callback = [] {
                         scene().enterLoginScene();
                         scene().loginScene->gotoLogin();
                     }});
    }
    ShowError(errorCode);
}

}  // namespace

void Game::run() {
    init();
    if (config().settings().mapEditor) return scene().replaceScene(screens::makeMapEditScene());
    scene().enterLoginScene();
    if (!startNotice.empty()) alert(std::exchange(startNotice, {}), {.order = kStartNoticeOrder});
}

/// What is read from the resources comes first, and the rest is done once: a start that fails may be followed by
/// one from other resources.
void Game::init() {
    initProto();
    Tables::current().load([](const std::string& name) { return director().files().read(name); });
    if (!_connection) {
        initNet();
        registCallback();
    }
    director().random().seed(seedFrom(director().calendarTime()));
}

/// A broken file of an update throws, so that the update gives way to the installation before it. One that the
/// player put into the writable folder himself gives way to the installed descriptors, and he is told.
void Game::initProto() {
    const fs::path file = findDescriptorFile();
    if (file != ownDescriptorFile()) return registerDescriptorFile(file);
    try {
        registerDescriptorFile(file);
    } catch (const std::exception& error) {
        cclog("%s; the game's own descriptors are used", error.what());
        startNotice = kOwnDescriptorNotice;
        dispatcher().codec().forgetDescriptors();
        if (const auto installed = director().files().find(kDescriptorName.string()))
            registerDescriptorFile(*installed);
    }
}

void Game::initNet() {
    sound_ = director().storage().getString("sound");
    _connection = std::make_unique<TCP>(director().scheduler(), [](const std::string& envelope) {
        Wait::receiving(true);
        dispatcher().receive(envelope);
        Wait::receiving(false);
    });
    _connection->registDisconnectHandler([this] { onDisconnected(); });
    _connection->registConnectHandler([this](bool ok) { ok ? onConnected() : onConnectFailed(); });
    openGuideScheduler();
}

void Game::registCallback() {
    dispatcher().on(this, &Game::onLogin);
    dispatcher().on(this, &Game::onReLogin);
    dispatcher().on(this, &Game::onCreateLogin);
    dispatcher().on(this, &Game::onHeartbeat);
    dispatcher().on(this, &Game::onMessagePush);
    dispatcher().on(this, &Game::onDataPush);
    dispatcher().on(this, &Game::onGuideSynchronous);
    dispatcher().onUndecodable = [] { Wait::close(); };
    dispatcher().onDelivered = [this](const std::string& type) {
        Wait::answered(type);
        if (type == lastRequestType) lastRequest.clear();
    };
}

void Game::connect(const std::string& host, int port) {
    if (!_connection) throw engine::Error("the session has not been started");
    _connection->connect(host, port);
}

void Game::stop() {
    _guideStartScheduler.cancel();
    _heartbeatTickScheduler.cancel();
    _chatScheduler.cancel();
    if (_connection) _connection->disconnect();
    director().end();
}

void Game::rearm(engine::Timer& timer, double seconds, std::function<void()> callback) {
    timer.cancel();
    timer = director().scheduler().every(*this, seconds, std::move(callback));
}

void Game::openGuideScheduler() {
    rearm(_guideStartScheduler, kGuidePollSeconds, [] {
        screens::globalCheckGuideStart();
        screens::globalCheckGuideFinish();
    });
}

void Game::onConnected() {
    Connect::close();
    heartbeat();
    if (role) {
        protocol::ReLoginRequest request;
        request.set_passport(passport);
        request.set_session_id(sessionId);
        return send(request);
    }
    protocol::LoginRequest request;
    request.set_passport(passport);
    request.set_session_id(sessionId);
    request.set_sound(sound_);
    sendAndWait(request);
}

void Game::onConnectFailed() {
    Connect::close();
    Wait::close();
    alert(L("网络连接异常，请退出重新登陆"), {.callback = [this] { stop(); }});
    cclog("connect failed");
}

void Game::onDisconnected() {
    cclog("connection disconected!");
    _chatScheduler.cancel();
    Wait::close();
    Connect::show();
}

void Game::onLogin(const Reply<protocol::LoginResponse>& reply) {
    if (!reply) return onLoginRefused(reply.errorCode());
    buildRole(reply->roledata());
    if (reply->has_finishguide())
        storeGuideProgress(reply->finishguide(), tables::clampedInt(reply->historypointguide()));
    if (CHANNEL() == "qj") {
        my::SdkHelper().submitGameInfo(
            fmt::format("{}-{}-{}-{}-{}", role->id, role->name, role->level, lastServer.id, lastServer.name));
    }
    scene().enterMainScene();
    flushChatData();
}

void Game::onCreateLogin(const Reply<protocol::RoleCreateResponse>& reply) {
    if (!reply) return onLoginRefused(reply.errorCode());
    buildRole(reply->roledata());
    scene().enterMainScene();
    flushChatData();
}

void Game::onReLogin(const Reply<protocol::ReLoginResponse>& reply) {
    if (!reply) return onReLoginRefused(reply.errorCode());
    reLoginRefusals_ = 0;
    buildRole(reply->roledata());
    flushChatData();
    if (!lastRequest.empty()) _connection->send(lastRequest);
}

/// A connection whose session was not taken back would have every request refused. A refusal that may pass is
/// asked again on a new connection; the session's own refusal, or a few in a row, end it.
void Game::onReLoginRefused(const std::string& errorCode) {
    cclog("the session was not taken back: %s", errorCode);
    const bool sessionIsGone = errorCode == "SESSION_INVALID" || errorCode == "ROLE_NOT_CREATED";
    if (sessionIsGone || ++reLoginRefusals_ >= kMostReLoginRefusals) return leaveDeadSession();
    _heartbeatTickScheduler.cancel();
    _connection->reConnect();
}

/// Only a new log-in makes a live session. Nothing is sent meanwhile, and the box stands above the guide and the
/// overlays.
void Game::leaveDeadSession() {
    reLoginRefusals_ = 0;
    _heartbeatTickScheduler.cancel();
    _chatScheduler.cancel();
    _connection->_disconnect();
    lastRequestType.clear();
    lastRequest.clear();
    screens::StopUserGuide();
    Wait::close();
    Connect::close();
    alert("登录已失效，请重新登录", {.callback =
                                         [this] {
                                             scene().enterLoginScene();
                                             scene().loginScene->gotoLogin();
                                             role.reset();
                                         },
                                     .order = ORDER_QUIT_GAME});
}

void Game::heartbeat() {
    heartTick = 0;
    rearm(_heartbeatTickScheduler, HEART_BEAT_TICK_TIME, [this] {
        if (heartTick > kToleratedSilence) {
            _heartbeatTickScheduler.cancel();
            cclog("connect error last heartbeat has no response");
            return _connection->reConnect();
        }
        heartTick += HEART_BEAT_TICK_TIME;
        send(protocol::HeartbeatRequest());
    });
}

void Game::onHeartbeat(const Reply<protocol::HeartbeatResponse>&) {
    heartTick -= HEART_BEAT_TICK_TIME;
}

void Game::flushChatData() {
    rearm(_chatScheduler, CLIENT_DATA_UPDATA_TIME, [this] {
        protocol::GetChatMessageRequest request;
        request.set_channel(kEveryChatChannel);
        request.set_lastindex(lastChatId);
        send(request);
    });
}

void Game::onMessagePush(const Reply<protocol::GetChatMessageResponse>& reply) {
    if (!reply) {
        alert(ErrorCode(reply.errorCode()));
        return;
    }
    lastChatId = reply->lastindex();
    screens::shown().hud ? screens::addChatData(*reply) : screens::stopChatTicker();
}

void Game::onGuideSynchronous(const Reply<protocol::GuideSynchronousResponse>& reply) {
    if (reply) storeGuideProgress(reply->finishguide(), tables::clampedInt(reply->historypointguide()));
}

void Game::storeGuideProgress(const std::string& finishGuide, int historyPoint) const {
    engine::Storage& storage = director().storage();
    storage.setString(finishGuideKey(), finishGuide);
    storage.setInteger(historyPointKey(), historyPoint);
    // The server has the progress too, so a full disk is no reason to stop a log-in.
    engine::trap([&] { storage.flush(); });
}

}  // namespace morvex
