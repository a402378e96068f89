/*
 * Fixes how a session starts, stays alive, is renewed after a cut and ends, with the client
 * running against a scripted server or a bare TCP peer. The Session tests usually queue an answer
 * before the request it is meant for, let time pass, and then compare the server's record of
 * requests, the Wait overlay and the stored guide progress. ForeignPeer plays the server by hand:
 * it offers its own descriptor file, connects the client and writes frames built from bytes.
 * Several waits sit just before or after a tick, so changing one shifts the counts that follow it.
 */
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <set>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/net/tcp.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/views.h"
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

// The guide's progress serves as a probe throughout: its request is counted on the server, and its
// effect can be read from the client's storage.
class Session : public testing::Test, public testkit::GameDriver {
protected:
    template <class Request>
    size_t countOf() {
        // The record covers the whole test and survives cuts and new log-ins, so the counts are
        // running totals.
        return server().requestsOf<Request>().size();
    }

    /// A request of the player's own, as a screen would send it.
    void sendProgress(int point) {
        // The stored point changes with a good reply, not with the sending, so storedProgress
        // tells whether a reply was taken in. The finished guides are sent back as stored.
        protocol::GuideSynchronousRequest request;
        request.set_finishguide(director().storage().getString(game().finishGuideKey()));
        request.set_historypointguide(point);
        sendAndWait(request);
    }

    // The key ends in the veteran's name, so this fits only the tests that log in as kVeteran.
    int storedProgress() { return director().storage().getInteger("historuPoint_veteran"); }

    // The count is the total since the test began and has to match exactly; one that is already
    // passed runs into the time limit. The limit leaves room for the five ticks of ten seconds
    // that a silent connection is given. The two seconds afterwards let a repeated request arrive
    // and be answered.
    void waitForReLogin(size_t count) {
        waitUntil(
            "the next ReLogin", [&] { return countOf<protocol::ReLoginRequest>() == count; }, 61);
        wait(2);
    }
};

TEST_F(Session, LogsInBuildsTheLordAndPollsTheChat) {
    // Stored before connecting, because the log-in request carries it.
    director().storage().setString("sound", "loud");
    connectAs(kVeteran);
    EXPECT_TRUE(Wait::isShown());
    waitUntil("the lord", [] { return game().role != nullptr; });
    EXPECT_EQ(&scene(), morvex::scene().mainScene.get());
    EXPECT_EQ(server().requestsOf<protocol::LoginRequest>().at(0).sound(), "loud");

    // The expected values are read from the server's own lord, so the test does not depend on what
    // the veteran happens to own.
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
    // Polls come a second apart, so 3.5 seconds hold three. The third has to go on from the 41 of
    // the scripted reply, and the refusal has to show as a tip.
    wait(3.5);
    EXPECT_THAT(server().requestsOf<protocol::GetChatMessageRequest>(),
                testing::ElementsAre(testing::_, testing::_,
                                     testing::Property(&protocol::GetChatMessageRequest::lastindex, 41)));
    EXPECT_TRUE(shows("暂时无法发言"));
    // ReLogin takes a session back by this id, so it must not be written to the log.
    EXPECT_THAT(log(), testing::Not(HasSubstr(game().sessionId)));
}

TEST_F(Session, ARefusedLogInStaysOnTheLogInSceneWhereANewLordCanBeMade) {
    // The script is used up by the first log-in; the second one gets the server's ordinary answer.
    server().script("Login", {.errorCode = "ROLE_ALREADY_INLINE"});
    connectAs("newcomer");
    waitForText("此账号已在线");
    EXPECT_FALSE(Wait::isShown());

    connectAs("newcomer");
    wait(1.5);
    // An account without a lord is no error to the player: the overlay goes, no tip appears and
    // the role stays empty.
    EXPECT_FALSE(Wait::isShown() || shows("角色未创建") || game().role);

    // Sent on the connection of the second log-in, which therefore has to be open still.
    protocol::RoleCreateRequest request;
    request.set_passport("newcomer");
    request.set_name("常山子龙");
    request.set_figure(1018);
    game().send(request);
    // Polling begins only after the log-in, so the first poll shows that the new lord is in the
    // game.
    waitUntil("the chat poll", [&] { return countOf<protocol::GetChatMessageRequest>() > 0; });
    EXPECT_EQ(game().role->name, "常山子龙");
    EXPECT_EQ(&scene(), morvex::scene().mainScene.get());
    EXPECT_EQ(client().nativeSide().gameInfo(), "");
}

TEST_F(Session, AnyAnswerKeepsTheConnectionAndTheFifthSilentTickRenewsIt) {
    connectAs(kVeteran);
    // Even a refused beat proves that the other side is there, so these errors must not lead to a
    // renewal.
    server().scriptAll([](const std::string& type) { return Script{.errorCode = type == "Heartbeat" ? "NO" : ""}; });
    wait(65);
    // Beats at 10, 20 and so on up to 60 seconds make six by 65.
    EXPECT_EQ(countOf<protocol::HeartbeatRequest>(), 6);

    server().scriptAll([](const std::string& type) { return Script{.ignore = type == "Heartbeat"}; });
    // The beats at 70, 80, 90 and 100 seconds stay unanswered, which makes 6 + 4 = 10 just before
    // 110. The fifth tick then renews the connection, within the next 0.2 seconds.
    wait(44.9);
    EXPECT_EQ(countOf<protocol::HeartbeatRequest>(), 10);
    EXPECT_EQ(countOf<protocol::ReLoginRequest>(), 0);
    wait(0.2);
    EXPECT_EQ(countOf<protocol::ReLoginRequest>(), 1);
    // The old session is taken up again by its id, so no second Login goes out, and the player
    // sees no overlay.
    EXPECT_EQ(server().requestsOf<protocol::ReLoginRequest>().at(0).session_id(), game().sessionId);
    EXPECT_EQ(countOf<protocol::LoginRequest>(), 1);
    EXPECT_FALSE(Wait::isShown());
    EXPECT_THAT(log(), HasSubstr("connect error last heartbeat has no response\nconnection disconected!\n"));
}

TEST_F(Session, OnlyTheLastUnansweredRequestGoesOutAgainAndOnlyOnce) {
    logInAs(kVeteran);
    server().cutConnections();
    // Both requests go to a dead connection. The second takes the place of the first as the one to
    // repeat, so the server gets only 12.
    sendProgress(11);
    sendProgress(12);
    wait(20);
    EXPECT_TRUE(Wait::isShown());

    // A refusal that may pass is asked again on a new connection.
    server().script("ReLogin", {.errorCode = "SYSTEM_ERROR"});
    // Round 2 is the try that follows the refused first one. Round 3 cuts the connection again
    // when nothing is unanswered, so the count staying at 1 shows that the request was forgotten
    // after its reply.
    for (const size_t round : {2, 3}) {
        if (round > 2) server().cutConnections();
        waitForReLogin(round);
        EXPECT_EQ(countOf<protocol::GuideSynchronousRequest>(), 1);
        EXPECT_EQ(storedProgress(), 12);
    }
    const size_t polls = countOf<protocol::GetChatMessageRequest>();
    wait(3);
    // Exactly three in three seconds: the renewals have neither stopped the polling nor started a
    // second one beside it.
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
    // The running total to compare with: 1 after the first refusal, 1 + 3 = 4 after the second.
    size_t reLogins = 0;
    for (const auto& [code, tries] : refusals) {
        for (size_t i = 0; i < tries; ++i) server().script("ReLogin", {.errorCode = code});
        server().cutConnections();
        // Leaves a request unanswered on purpose, so that a client that repeated it after the
        // refusal would be caught.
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

        // Confirming the alert drops the lord and leads back to the form, from which the next
        // log-in starts by taps.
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
    // The refusals are used up, so this fifth ReLogin is accepted and no alert follows.
    waitForReLogin(reLogins + 1);
    EXPECT_FALSE(shows("登录已失效，请重新登录"));
}

TEST_F(Session, AServerThatStaysAwayEndsInAnAlertWhoseButtonStopsTheGame) {
    logInAs(kVeteran);
    stopServer();
    // The fifth tick comes at most 50 seconds after the server has gone; the last second is a
    // margin.
    waitForText("连接中...", 51);
    // The connecting notice stands for about three seconds: it is still there after 2.9 and has
    // given way to the alert 0.2 later.
    wait(2.9);
    EXPECT_TRUE(shows("连接中..."));
    waitForText("网络连接异常，请退出重新登陆", 0.2);
    EXPECT_FALSE(shows("连接中..."));
    screenshot("connection_failed");

    tapText("确定");
    EXPECT_TRUE(director().hasEnded());
    // The server is back on purpose: only with something to connect to does a count of 0 prove
    // that the ended game makes no more tries.
    startServer();
    wait(20);
    EXPECT_EQ(server().connectionCount(), 0);
}

TEST_F(Session, TheWaitEndsWithTheReplyOfTheLatestRequestOrWithGarbage) {
    logInAs(kVeteran);
    // This reply is held back for two seconds while the progress is answered at once. After 1.5
    // seconds the earlier request is done, but the overlay stays for the later one.
    server().script("RandomRoleName", {.delay = 2 * localserver::kSecond});
    sendProgress(5);
    game().send(protocol::RandomRoleNameRequest());
    wait(1.5);
    EXPECT_EQ(storedProgress(), 5);
    EXPECT_TRUE(Wait::isShown());
    waitForReply();
    EXPECT_FALSE(Wait::isShown());

    // The first spoils only the body inside a sound envelope, the second the whole envelope inside
    // a sound frame. A lone 0xff announces a further byte that never comes, so it parses as no
    // message.
    const Script spoilers[] = {{.body = "\xff"}, {.mutate = [](std::string& frame) { frame = toFrame("\xff"); }}};
    for (const Script& spoiler : spoilers) {
        server().script("GuideSynchronous", spoiler);
        sendProgress(6);
        waitUntil(
            "the end of the wait", [&] { return !Wait::isShown(); }, 1);
        // Garbage ends the wait but changes nothing: 6 was sent and 5 is still stored.
        EXPECT_EQ(storedProgress(), 5);
    }

    // Bytes without a proper frame break the stream itself, so the connection is renewed. The
    // unanswered 6 goes out once more, is answered properly this time and is stored.
    server().sendRaw("\xff\xff\xff\xff");
    waitForReLogin(1);
    EXPECT_EQ(storedProgress(), 6);
}

/// A server of another make, whose descriptor file the client downloads.
class ForeignPeer : public Session {
protected:
    // The order matters: the schema has to be offered as a package before startUp, which loads it,
    // and only then does the client connect to the peer. The passport is set by hand because the
    // log-in form is skipped. The short wait lets the client's first frame arrive.
    void connectTo(const testkit::ForeignSchema::FieldChange& change = {}) {
        foreign.emplace(change);
        offerPackage(testkit::zipOf({{"package/protocol/protocol.pb", foreign->descriptorFile()}}));
        startUp();
        game().passport = "stranger";
        game().connect("127.0.0.1", peer.port());
        wait(0.2);
    }

    std::string frameOf(const std::string& envelope, const std::string& body) {
        // A message may be joined from pieces, and the body is the envelope's third field, renumbered to 2.
        std::string length;
        // Writes the length as a protobuf varint, seven bits at a time from the lowest, with the
        // high bit set while more follow. 300 becomes 0xac 0x02: 300 & 0x7f is 44, plus 0x80, and
        // 300 >> 7 is 2. The check for an empty length gives an empty body its one zero byte.
        for (size_t rest = body.size(); rest > 0 || length.empty(); rest >>= 7) {
            length += static_cast<char>((rest & 0x7f) | (rest > 0x7f ? 0x80 : 0));
        }
        // 0x12 is the tag of field 2 with a length-delimited value: 2 * 8 + 2 = 18.
        return toFrame('\x12' + length + body + foreign->encode("ClientMessage", envelope));
    }

    // One name serves twice: "Login" goes into the envelope and picks LoginResponse for the body,
    // which is given in protobuf's text format.
    void reply(const std::string& type, const std::string& body) {
        peer.write(
            frameOf(fmt::format(R"(type: "{}" errorCode: "SUCCESS")", type), foreign->encode(type + "Response", body)));
    }

    // Filled by connectTo; frameOf and reply use it unchecked, so connectTo has to come first.
    std::optional<testkit::ForeignSchema> foreign;
    testkit::TcpPeer peer;
};

TEST_F(ForeignPeer, TheSameProgramTalksToAPeerWithOtherFieldNumbers) {
    connectTo();
    // Compared byte for byte, so the empty fields have to be sent as well, and under the peer's
    // numbers.
    EXPECT_EQ(peer.read(),
              frameOf(R"(type: "Login")",
                      foreign->encode("LoginRequest", R"(passport: "stranger" session_id: "" sound: "")")));
    reply("Login", R"(roleData { name: "远客" level: 9 gold: 77 })");
    waitUntil("the lord", [] { return game().role != nullptr; });
    EXPECT_EQ(game().role->name, "远客");
    EXPECT_EQ(game().role->gold, 77);
}

TEST_F(ForeignPeer, HoldsAndShowsTheNumbersOfAPeerWhoseFieldsAreWiderWhole) {
    connectTo([](google::protobuf::FieldDescriptorProto& field) {
        if (field.type() == google::protobuf::FieldDescriptorProto::TYPE_INT32) {
            field.set_type(google::protobuf::FieldDescriptorProto::TYPE_INT64);
        }
    });
    // Most of these numbers exceed 2147483647, the largest 32-bit int, so a narrowing on the way
    // would change them. The large ones all differ, so that a value in the wrong field shows too.
    // Doubled braces are fmt's way to write a single one.
    const auto lordWith = [](std::int64_t copper) {
        return fmt::format(
            R"(roleId: 3000000001 name: "远客" level: 30 figure: 1001 gold: 4000000009 copper: {} gangId: 3000000019
            generalsData {{ id: 3000000011 cfgId: 1001 type: 1 level: 9 star: 1 exp: 3000000013 power: 3000000017 }}
            bagData {{ items {{ id: 3000000023 type: 1 cfgId: 11001 amount: 3000000029 }} }})",
            copper);
    };
    // Reports every guide of the tables as finished, so that none steps in between the taps. The
    // set drops the ids that several steps share.
    std::set<int> guides;
    for (const tables::GuideRow& step : cfg().guide) guides.insert(step.guideId);
    reply("Login",
          fmt::format(R"(roleData {{ {} }} finishGuide: "{}")", lordWith(3'000'000'007), fmt::join(guides, ";")));
    waitUntil("the lord", [] { return game().role != nullptr; });
    const Role& lord = *game().role;
    EXPECT_THAT((std::array{lord.id, lord.gold, lord.copper, lord.gangId}),
                testing::ElementsAre(3'000'000'001, 4'000'000'009, 3'000'000'007, 3'000'000'019));
    ASSERT_EQ(lord.generals.size(), 1);
    EXPECT_THAT((std::array{lord.generals[0].id, lord.generals[0].exp, lord.generals[0].power}),
                testing::ElementsAre(3'000'000'011, 3'000'000'013, 3'000'000'017));
    ASSERT_EQ(lord.bag.items.size(), 1);
    EXPECT_THAT((std::array{lord.bag.items[0].id, lord.bag.items[0].amount}),
                testing::ElementsAre(3'000'000'023, 3'000'000'029));
    waitForText("3000000007");
    EXPECT_TRUE(shows("4000000009"));
    screenshot("hud_wide_numbers");

    // The chat goes on from an index beyond 32 bits.
    const std::string nextPoll = frameOf(R"(type: "GetChatMessage")",
                                         foreign->encode("GetChatMessageRequest", "channel: 3 lastIndex: 3000000007"));
    reply("GetChatMessage", "lastIndex: 3000000007");
    // A read may end within a frame or hold several, so the bytes are collected and searched for
    // the whole expected frame.
    std::string polled;
    waitUntil("the chat's next poll", [&] { return (polled += peer.read()).find(nextPoll) != polled.npos; });

    // The server's word on the lord replaces the client's as it comes.
    reply("ServerPushData", fmt::format("roleData {{ {} }} period: 3 weather: 1", lordWith(3'000'000'107)));
    // The copper is the only value that differs from the log-in's, so its change marks the arrival
    // of the push.
    waitUntil("the pushed lord", [] { return game().role->copper != 3'000'000'007; });
    EXPECT_EQ(game().role->copper, 3'000'000'107);
    EXPECT_EQ(game().role->gold, 4'000'000'009);
    EXPECT_TRUE(shows("3000000107"));

    // And so do the guild's funds, in the guild's hall.
    screens::shown().map->rotationPage(1);
    // Drops what has come in so far, so that the search below sees only what follows the tap.
    peer.read();
    tap("Panel_building_1");
    std::string sent;
    waitUntil("the guild's request", [&] { return (sent += peer.read()).find("GangInitData") != sent.npos; });
    // The only member bears the lord's own id, so the lord belongs to the guild he opens.
    reply("GangInitData", R"(gangData { name: "远盟" level: 2 count: 1 money: 3000000031
        member { id: 3000000001 name: "远客" authority: 3 } } wareHouseLevel: 1)");
    waitForText("3000000031/");
    screenshot("guild_wide_funds");
}

}  // namespace
}  // namespace morvex
