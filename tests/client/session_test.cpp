#include <gmock/gmock.h>

#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/net/tcp.h"
#include "client/scene.h"
#include "client/widgets/overlays.h"
#include "engine/io/file_utils.h"
#include "engine/io/storage.h"
#include "native/sdk_helper.h"
#include "proto/chat.pb.h"
#include "proto/guide.pb.h"
#include "proto/session.pb.h"
#include "tests/support/foreign_schema.h"
#include "tests/support/game_driver.h"
#include "tests/support/new_player.h"
#include "tests/support/package.h"
#include "tests/support/tcp_peer.h"

namespace morvex {
namespace {

using engine::director;
using localserver::kVeteran;
using localserver::Script;
using testing::HasSubstr;

class Session : public testing::Test, public testkit::GameDriver {
protected:
    template <class Request>
    size_t countOf() {
        return server().requestsOf<Request>().size();
    }

    /// A request of the player's own, as a screen would send it.
    void sendProgress(int point) {
        protocol::GuideSynchronousRequest request;
        request.set_finishguide(director().storage().getString(game().finishGuideKey()));
        request.set_historypointguide(point);
        sendAndWait(request);
    }

    int storedProgress() { return director().storage().getInteger("historuPoint_veteran"); }

    void waitForReLogin(size_t count) {
        waitUntil(
            "the next ReLogin", [&] { return countOf<protocol::ReLoginRequest>() == count; }, 61);
        wait(2);
    }
};

TEST_F(Session, LogsInBuildsTheLordAndPollsTheChat) {
    director().storage().setString("sound", "loud");
    connectAs(kVeteran);
    EXPECT_TRUE(Wait::isShown());
    waitUntil("the lord", [] { return game().role != nullptr; });
    EXPECT_EQ(&scene(), morvex::scene().mainScene.get());
    EXPECT_EQ(server().requestsOf<protocol::LoginRequest>().at(0).sound(), "loud");

    const auto& lord = server().lord(kVeteran);
    EXPECT_EQ(game().level, lord.role().level());
    EXPECT_EQ(std::ssize(game().generalList), lord.role().generalsdata_size());
    EXPECT_EQ(director().storage().getString("finishGuide_veteran", "unset"), lord.finishguide());
    EXPECT_EQ(client().nativeSide().gameInfo(), fmt::format("{}-{}-{}-1-{}", lord.role().roleid(), lord.role().name(),
                                                            lord.role().level(), game().lastServer.name));

    protocol::GetChatMessageResponse chat;
    chat.set_lastindex(41);
    server().scriptReply(chat);
    server().script("GetChatMessage", {.errorCode = "CAN_NOT_SEND_MESSAGE"});
    wait(3.5);
    EXPECT_THAT(server().requestsOf<protocol::GetChatMessageRequest>(),
                testing::ElementsAre(testing::_, testing::_,
                                     testing::Property(&protocol::GetChatMessageRequest::lastindex, 41)));
    EXPECT_TRUE(shows("暂时无法发言"));
    EXPECT_THAT(log(), testing::Not(HasSubstr(game().sessionId)));
}

TEST_F(Session, ARefusedLogInStaysOnTheLogInSceneWhereANewLordCanBeMade) {
    server().script("Login", {.errorCode = "ROLE_ALREADY_INLINE"});
    connectAs("newcomer");
    waitForText("此账号已在线");
    EXPECT_FALSE(Wait::isShown());

    connectAs("newcomer");
    wait(1.5);
    EXPECT_FALSE(Wait::isShown() || shows("角色未创建") || game().role);

    protocol::RoleCreateRequest request;
    request.set_passport("newcomer");
    request.set_name("常山子龙");
    request.set_figure(1018);
    game().send(request);
    waitUntil("the chat poll", [&] { return countOf<protocol::GetChatMessageRequest>() > 0; });
    EXPECT_EQ(game().role->name, "常山子龙");
    EXPECT_EQ(&scene(), morvex::scene().mainScene.get());
    EXPECT_EQ(client().nativeSide().gameInfo(), "");
}

TEST_F(Session, AnyAnswerKeepsTheConnectionAndTheFifthSilentTickRenewsIt) {
    connectAs(kVeteran);
    server().scriptAll([](const std::string& type) { return Script{.errorCode = type == "Heartbeat" ? "NO" : ""}; });
    wait(65);
    EXPECT_EQ(countOf<protocol::HeartbeatRequest>(), 6);

    server().scriptAll([](const std::string& type) { return Script{.ignore = type == "Heartbeat"}; });
    wait(44.9);
    EXPECT_EQ(countOf<protocol::HeartbeatRequest>(), 10);
    EXPECT_EQ(countOf<protocol::ReLoginRequest>(), 0);
    wait(0.2);
    EXPECT_EQ(countOf<protocol::ReLoginRequest>(), 1);
    EXPECT_EQ(server().requestsOf<protocol::ReLoginRequest>().at(0).session_id(), game().sessionId);
    EXPECT_EQ(countOf<protocol::LoginRequest>(), 1);
    EXPECT_FALSE(Wait::isShown());
    EXPECT_THAT(log(), HasSubstr("connect error last heartbeat has no response\nconnection disconected!\n"));
}

TEST_F(Session, OnlyTheLastUnansweredRequestGoesOutAgainAndOnlyOnce) {
    logInAs(kVeteran);
    server().cutConnections();
    sendProgress(11);
    sendProgress(12);
    wait(20);
    EXPECT_TRUE(Wait::isShown());

    // A refusal that may pass is asked again on a new connection.
    server().script("ReLogin", {.errorCode = "SYSTEM_ERROR"});
    for (const size_t round : {2, 3}) {
        if (round > 2) server().cutConnections();
        waitForReLogin(round);
        EXPECT_EQ(countOf<protocol::GuideSynchronousRequest>(), 1);
        EXPECT_EQ(storedProgress(), 12);
    }
    const size_t polls = countOf<protocol::GetChatMessageRequest>();
    wait(3);
    EXPECT_EQ(countOf<protocol::GetChatMessageRequest>(), polls + 3);
}

TEST_F(Session, ARefusedReLoginLeadsBackToTheLogInFormInsteadOfADeadSession) {
    testkit::logInByTaps(*this, kVeteran);
    tap("Button_4");
    waitForMainScene();
    // The session's own refusal ends it at once, and so do three others in a row.
    const struct {
        const char* code;
        size_t tries;
    } refusals[] = {{"SESSION_INVALID", 1}, {"SYSTEM_ERROR", 3}};
    size_t reLogins = 0;
    for (const auto& [code, tries] : refusals) {
        for (size_t i = 0; i < tries; ++i) server().script("ReLogin", {.errorCode = code});
        server().cutConnections();
        sendProgress(7);
        waitForText("登录已失效，请重新登录", 61);
        EXPECT_FALSE(Wait::isShown() || shows("连接中..."));
        screenshot("session_not_taken_back");

        // Nothing more goes out on the dead session: no beat, no chat poll, no other try, not the unanswered request.
        const size_t polls = countOf<protocol::GetChatMessageRequest>();
        wait(60);
        EXPECT_EQ(countOf<protocol::ReLoginRequest>(), reLogins += tries) << code;
        EXPECT_EQ(countOf<protocol::GetChatMessageRequest>(), polls);
        EXPECT_EQ(countOf<protocol::GuideSynchronousRequest>(), 0);
        EXPECT_EQ(server().connectionCount(), 0);

        tapText("确定");
        wait(1);
        EXPECT_FALSE(game().role);
        testkit::logInByTaps(*this, kVeteran);
        tap("Button_4");
        waitForMainScene();
        EXPECT_EQ(game().role->name, server().lord(kVeteran).role().name());
    }

    // The new session is kept alive like the first.
    server().cutConnections();
    waitForReLogin(reLogins + 1);
    EXPECT_FALSE(shows("登录已失效，请重新登录"));
}

TEST_F(Session, AServerThatStaysAwayEndsInAnAlertWhoseButtonStopsTheGame) {
    logInAs(kVeteran);
    stopServer();
    waitForText("连接中...", 51);
    wait(2.9);
    EXPECT_TRUE(shows("连接中..."));
    waitForText("网络连接异常，请退出重新登陆", 0.2);
    EXPECT_FALSE(shows("连接中..."));
    screenshot("connection_failed");

    tapText("确定");
    EXPECT_TRUE(director().hasEnded());
    startServer();
    wait(20);
    EXPECT_EQ(server().connectionCount(), 0);
}

TEST_F(Session, TheWaitEndsWithTheReplyOfTheLatestRequestOrWithGarbage) {
    logInAs(kVeteran);
    server().script("RandomRoleName", {.delay = 2 * localserver::kSecond});
    sendProgress(5);
    game().send(protocol::RandomRoleNameRequest());
    wait(1.5);
    EXPECT_EQ(storedProgress(), 5);
    EXPECT_TRUE(Wait::isShown());
    waitForReply();
    EXPECT_FALSE(Wait::isShown());

    const Script spoilers[] = {{.body = "\xff"}, {.mutate = [](std::string& frame) { frame = toFrame("\xff"); }}};
    for (const Script& spoiler : spoilers) {
        server().script("GuideSynchronous", spoiler);
        sendProgress(6);
        waitUntil(
            "the end of the wait", [&] { return !Wait::isShown(); }, 1);
        EXPECT_EQ(storedProgress(), 5);
    }

    server().sendRaw("\xff\xff\xff\xff");
    waitForReLogin(1);
    EXPECT_EQ(storedProgress(), 6);
}

TEST_F(Session, TheSameProgramTalksToAPeerWithOtherFieldNumbers) {
    testkit::ForeignSchema foreign;
    offerPackage(testkit::zipOf({{"package/protocol/protocol.pb", foreign.descriptorFile()}}));
    startUp();
    testkit::TcpPeer peer;
    game().passport = "stranger";
    game().connect("127.0.0.1", peer.port());
    wait(0.2);

    const auto frameOf = [&](const std::string& envelope, const std::string& body) {
        // A message may be joined from pieces, and the body is the envelope's third field, renumbered to 2.
        return toFrame('\x12' + std::string(1, body.size()) + body + foreign.encode("ClientMessage", envelope));
    };
    EXPECT_EQ(peer.read(), frameOf(R"(type: "Login")",
                                   foreign.encode("LoginRequest", R"(passport: "stranger" session_id: "" sound: "")")));

    peer.write(frameOf(R"(type: "Login" errorCode: "SUCCESS")",
                       foreign.encode("LoginResponse", R"(roleData { name: "远客" level: 9 gold: 77 })")));
    waitUntil("the lord", [] { return game().role != nullptr; });
    EXPECT_EQ(game().role->name, "远客");
    EXPECT_EQ(game().role->gold, 77);
}

}  // namespace
}  // namespace morvex
