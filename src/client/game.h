// The session: the connection to the game server, the lord, and what the screens publish for each other.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/base/current.h"
#include "client/guide_codes.h"
#include "client/model/role.h"
#include "client/net/account_reply.h"
#include "client/net/codec.h"
#include "client/net/reply.h"
#include "client/widgets/host.h"
#include "engine/core/scheduler.h"

namespace protocol {
class GetChatMessageResponse;
class GuideSynchronousResponse;
class HeartbeatResponse;
class LoginResponse;
class ReLoginResponse;
class RoleCreateResponse;
class ServerPushDataResponse;
}  // namespace protocol

namespace tables {
struct GuideRow;
}

namespace morvex {

class TCP;

class Game : public engine::Lifetime, public Current<Game>, public ToolkitHost {
public:
    Game();
    ~Game();

    /// `init`, then the log-in scene.
    void run();
    /// Registers the descriptors and the session's handlers, loads the tables and seeds the random generator.
    /// Throws, naming the file, when one of them is broken.
    void init();
    /// Connects to a game server, and logs in as `passport` once the connection stands.
    void connect(const std::string& host, int port);
    /// Ends the program.
    void stop();

    /// Sends a request such as a `protocol::InitCampRequest`; the message type follows from its class.
    /// The player's latest request is remembered, and goes out again after a reconnection while it has no answer.
    void send(const Message& request);

    /// Takes the screen's name as `viewName`.
    void nameFrontScreen(std::string name) override;
    /// The click sounds once a lord is there.
    void tapped() override;

    /// What most reply handlers do first: `buildRole`, then `refreshCity`.
    void takeRole(const protocol::RoleData& roleData);
    /// Replaces the lord by the one of a snapshot, and redraws nothing.
    void buildRole(const protocol::RoleData& roleData);
    /// Redraws the HUD and the city map where they exist.
    void refreshCity();

    /// Closes the world map when it is open; otherwise `closeScreens`, a step later.
    void backToHud();
    /// Closes every closable child of the running scene but the HUD and the city map.
    void closeScreens();

    /// Places or removes an event's figure, where the map that hosts it is open.
    void checkOpenEvent(const AdEvent& event);
    void checkCloseEvent(const AdEvent& event);
    /// Removes the figure of every type of which the lord has no event.
    void checkAllEventClose();

    /// Starts the guide's poll afresh, or holds it until then.
    void openGuideScheduler();
    void closeGuideScheduler() { _guideStartScheduler.cancel(); }
    /// The storage keys of this account's progress in the guide.
    std::string finishGuideKey() const { return "finishGuide_" + passport; }
    std::string historyPointKey() const { return "historuPoint_" + passport; }
    void storeGuideProgress(const std::string& finishGuide, int historyPoint) const;

    /// Tell the guide what has happened. A code without a value leaves the last value in place.
    void triggerGuide(GuideTrigger code, std::optional<int> value = {});
    void finishGuideStep(GuideFinish code, std::optional<int> value = {});

    // The account

    /// Empty until the first log-in. Whoever needs the same lord after the next reply keeps a copy of the pointer.
    std::shared_ptr<Role> role;
    std::string passport;
    /// Never logged.
    std::string sessionId;
    /// The passport, cut for display.
    std::string shortPassport;
    ServerEntry lastServer;
    /// Whether the log-in takes the aggregator's road.
    bool useSdk = false;

    // The connection

    std::string lastRequestType;
    /// The whole frame; empty once it has its answer.
    std::string lastRequest;
    /// Seconds of heartbeats without an answer.
    int heartTick = 0;
    std::int64_t lastChatId = 0;

    // The world

    /// The game hour, 1 to 12; known from the first push on.
    int period = 1;
    bool periodKnown = false;
    /// 1 clear, 2 rain, 3 snow.
    int weather = 1;
    std::optional<std::int64_t> guardEventId;

    // What the screens say of themselves; the open ones are followed in `screens::shown()`

    /// The class name of the screen in front.
    std::string viewName;
    /// True while the world map is open, not while a fight runs.
    bool isInBattle = false;

    // Fights

    /// Own units lost over the rounds of one battle.
    int battleDeadCount = 0;
    double battlePlaySpeed = 1;
    bool autoBattle = false;

    // The guide

    std::optional<GuideTrigger> lastTriggerGuideCond;
    std::string lastTriggerGuideCondValue;
    std::optional<GuideFinish> lastFinishGuideCond;
    std::string lastFinishGuideCondValue;
    /// The step that waits for its control.
    const tables::GuideRow* pauseGuide = nullptr;

    // What the HUD has announced so far; the first lord of a run seeds all four.

    int level = 0;
    int post = 0;
    std::vector<Item> equipList;
    std::vector<General> generalList;

private:
    void initProto();
    void initNet();
    void registCallback();
    void heartbeat();
    void flushChatData();
    void rearm(engine::Timer& timer, double seconds, std::function<void()> callback);

    void onConnected();
    void onConnectFailed();
    void onDisconnected();
    void onLogin(const Reply<protocol::LoginResponse>& reply);
    void onCreateLogin(const Reply<protocol::RoleCreateResponse>& reply);
    void onReLogin(const Reply<protocol::ReLoginResponse>& reply);
    void onReLoginRefused(const std::string& errorCode);
    void leaveDeadSession();
    void onHeartbeat(const Reply<protocol::HeartbeatResponse>& reply);
    void onMessagePush(const Reply<protocol::GetChatMessageResponse>& reply);
    void onDataPush(const Reply<protocol::ServerPushDataResponse>& reply);
    void onGuideSynchronous(const Reply<protocol::GuideSynchronousResponse>& reply);

    std::unique_ptr<TCP> _connection;
    engine::Timer _guideStartScheduler;
    engine::Timer _heartbeatTickScheduler;
    engine::Timer _chatScheduler;
    /// Passed on to the server unread.
    std::string sound_;
    bool seeded_ = false;
    /// Refused "ReLogin"s in a row; the last that is tried again comes before this.
    static constexpr int kMostReLoginRefusals = 3;
    int reLoginRefusals_ = 0;
};

inline Game& game() {
    return Current<Game>::current();
}

/// Sends the request and shows `Wait` until its reply has been handled.
void sendAndWait(const Message& request);

}  // namespace morvex
