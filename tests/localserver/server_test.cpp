/*
 * Runs a whole LocalServer inside the test process and talks to it over loopback sockets, with
 * accounts over HTTP and the game over framed ClientMessage envelopes. The account side answers by
 * itself while post waits, but the game moves only when it is polled, mostly by exchange, which
 * also advances the simulated clock. A test therefore usually connects, logs in on that
 * connection, creates a lord and then sends requests on the same FrameStream. Restarting builds a
 * new server over the same folder, so what is still there afterwards was in the database, while
 * sessions and connections are gone. Some tests look past the sockets, reading or editing the game
 * directly or changing the database file.
 */
#include <arpa/inet.h>
#include <netinet/tcp.h>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/io/http_client.h"
#include "localserver/files.h"
#include "localserver/local_server.h"
#include "localserver/rules/chat.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/mail.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_warehouse.pb.h"
#include "proto/guide.pb.h"
#include "proto/role_info.pb.h"
#include "proto/session.pb.h"
#include "tests/support/flood.h"
#include "tests/support/real_time.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_editing.h"

namespace localserver {
namespace {

using namespace protocol;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A refusal or an unreadable body is recorded as a failure but does not stop the test: the caller
// goes on with whatever was parsed, possibly an empty message. Use it only where success is
// expected, and read errorcode() directly for refusals.
template <class Response>
Response bodyOf(const ClientMessage& reply) {
    Response response;
    EXPECT_EQ(reply.errorcode(), "SUCCESS") << reply.type();
    EXPECT_TRUE(response.ParseFromString(reply.body()));
    return response;
}

// The request is wrapped twice: its serialized bytes become the body of an envelope that names its
// type, and the envelope is then framed. Tests of bad bytes skip this helper and build one of the
// layers by hand.
std::string frameOf(const Message& request) {
    ClientMessage envelope;
    envelope.set_type(typeOf(request));
    envelope.set_body(request.SerializeAsString());
    return toFrame(envelope.SerializeAsString());
}

RoleCreateRequest creation(const std::string& passport, const std::string& name, int figure = 1018) {
    RoleCreateRequest request;
    request.set_passport(passport);
    request.set_name(name);
    request.set_figure(figure);
    return request;
}

// The constructor starts the server in its body, after all the fields below are ready. Every test
// therefore begins with a running server and a new world.
class LocalServerTest : public testing::Test {
protected:
    LocalServerTest() { restart(); }

    // The old server is gone before the new one starts, since both want the same ports and the
    // same database. Timed pushes are switched off again each time, because a push arriving first
    // would be taken by ask for the reply.
    void restart() {
        server.reset();
        server.emplace(testkit::packTables(), options);
        server->game.setTimedPushes(false);
    }

    // The form must already be URL-encoded. The callback runs inside http.poll and writes to a
    // local, so the function stays until nothing is pending. Without an answer the result is a
    // null json, on which at() throws in the caller.
    json post(const std::string& path, const std::string& form) {
        engine::HttpClient http;
        const engine::Lifetime owner;
        json reply;
        http.send(owner, {.url = fmt::format("http://{}:8991/morvex/{}", options.host, path), .form = form},
                  [&](const engine::HttpResponse& response) { reply = json::parse(response.body); });
        EXPECT_TRUE(testkit::eventually([&] { return http.poll(), http.pendingCount() == 0; }));
        return reply;
    }

    /// From 127.0.0.1 unless another source address is given.
    FrameStream connect(int port = kGates[0].port, const char* source = nullptr) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
        inet_pton(AF_INET, options.host.c_str(), &address.sin_addr);
        // On a non-blocking socket connect can return before the connection stands, so its result
        // is not looked at here. A connection that fails shows later, as a stream that is closed
        // or yields no replies.
        Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        // Binding must come before connecting, as that is what fixes the source address. The port
        // stays zero, so the system picks a free one. Limits counted by address can then be tested
        // from one machine with, say, 127.0.0.2.
        if (source) {
            sockaddr_in from{.sin_family = AF_INET};
            inet_pton(AF_INET, source, &from.sin_addr);
            EXPECT_EQ(bind(socket.descriptor(), reinterpret_cast<const sockaddr*>(&from), sizeof from), 0);
        }
        // Without this the system may hold back a small write until earlier bytes are
        // acknowledged, and a frame sent a few bytes at a time would miss the single poll that
        // follows.
        const int yes = 1;
        setsockopt(socket.descriptor(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ::connect(socket.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return FrameStream(std::move(socket));
    }

    /// Sends the bytes, lets the time pass and returns what comes back.
    std::vector<ClientMessage> exchange(FrameStream& client, std::string_view bytes, Millis passing = 0) {
        client.queue(bytes);
        client.flush();
        // The clock moves before the poll, so the request is judged at the later time. With
        // nothing passing the poll still happens, which makes an exchange of no bytes the way to
        // let the server notice a closed peer or a due reply.
        server->game.poll(now += passing);
        std::vector<ClientMessage> replies;
        while (const auto envelope = client.receive()) replies.emplace_back().ParseFromString(*envelope);
        return replies;
    }

    // Only the first envelope is returned and others read with it are dropped. If none came, at(0)
    // throws and the test ends there.
    ClientMessage ask(FrameStream& client, const Message& request) { return exchange(client, frameOf(request)).at(0); }

    /// Runs SQL on the database behind the server's back, as another program would.
    void sql(const std::string& statements) const {
        // This is a second connection to the same file, so it works both while the server runs and
        // after it has been reset. The ASSERT below leaves only this function, not the test.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.path() / Store::kFileName).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
        // The message stays null when the statements succeed, and sqlite3_free accepts null.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // An empty string means the server started and is running. After a failure the optional is
    // empty, so the test must not touch server until a later start succeeds. Exceptions other than
    // StoreError are not caught.
    std::string startFailure() {
        server.reset();
        try {
            restart();
        } catch (const StoreError& error) {
            return error.what();
        }
        return "";
    }

    // The session comes straight from the accounts, without HTTP or a password. The reply is
    // handed back unjudged, because for an account without a lord the normal answer is
    // ROLE_NOT_CREATED.
    ClientMessage logIn(FrameStream& client, const std::string& passport) {
        LoginRequest request;
        request.set_passport(passport);
        request.set_session_id(server->accounts.loginByChannel(passport).sessionId);
        return ask(client, request);
    }

    // The lord is named after his passport. The log-in must come first and on the same connection,
    // since creation is refused on one that has no account. A caller that drops the returned
    // stream closes the connection, but the lord remains.
    FrameStream newLord(const std::string& passport, const char* source = nullptr) {
        FrameStream client = connect(kGates[0].port, source);
        logIn(client, passport);
        bodyOf<RoleCreateResponse>(ask(client, creation(passport, passport)));
        return client;
    }

    // The order of these fields matters: options is made from the folder's path, and destruction
    // runs backwards, so the server has closed its database before the folder goes.
    testkit::TempFolder folder;
    const Options options = testkit::serverOptions(folder.path());
    std::optional<LocalServer> server;
    // Only exchange moves this time forward. A restart leaves it alone, so the new server carries
    // on from where the last one stood.
    Millis now = 20'000 * kDay;
};

TEST_F(LocalServerTest, AccountPaths) {
    // The steps build on each other, so their order is part of the test: ann is unknown, then
    // registered, then taken. Her password decodes to "s&cret word"; were the form decoded before
    // being split at "&", it would be stored as "s" and the later log-in with "s" would pass. An
    // account opened through qjLogin or loginSdk has no password, and an empty one does not open
    // it through login.
    const struct {
        const char *path, *form, *error;
    } steps[] = {
        {"login", "username=ann&password=x&", "account not found"},
        {"regist", "username=ann&password=s%26cret+word&email=a%40b.cn&", ""},
        {"regist", "username=ann&password=other&", "account already exist"},
        {"regist", "username=veteran&password=x&", "account already exist"},
        {"regist", "username=bob&password=&", "password invalid"},
        {"regist", "username=%ff&password=x&", "username invalid"},
        {"login", "username=ann&password=s&", "password wrong"},
        {"login", "username=ann&password=s%26cret+word&", ""},
        {"qjLogin", "sid=ann&", "account needs its password"},
        {"qjLogin", "", "username invalid"},
        {"qjLogin", "sid=%E5%85%B3%E7%BE%BD&", ""},
        {"loginSdk", "username=yd_7&", ""},
        {"login", "username=yd_7&password=&", "password wrong"},
    };
    for (const auto& step : steps) {
        const json reply = post(step.path, step.form);
        EXPECT_EQ(reply.value("error", ""), step.error) << step.path << " " << step.form;
        // An empty error string stands for success, so its first character is the terminating zero
        // and the negation is true. The session must be present exactly in those cases.
        EXPECT_EQ(reply.at("success"), !*step.error);
        EXPECT_EQ(reply.contains("session_id"), !*step.error);
    }
    // The stretch "cret" occurs in both the encoded and the decoded password, so the file is
    // searched for either form at once.
    EXPECT_THAT(readWhole(folder.path() / Store::kFileName), Not(HasSubstr("cret")));
}

TEST_F(LocalServerTest, FromRegistrationToALordWhoSurvivesARestart) {
    const json first = post("regist", "username=ann&password=secret&");
    EXPECT_FALSE(first.contains("last_login_server"));
    const json gate = first.at("server_list").at(1);
    EXPECT_EQ(gate.at("ip"), options.host);
    LoginRequest login;
    login.set_passport(first.at("username"));
    login.set_session_id(first.at("session_id"));
    // A second log-in gives a new session without ending the first, which has not been used yet
    // and is still accepted by the game below.
    EXPECT_NE(post("login", "username=ann&password=secret&").at("session_id"), login.session_id());

    FrameStream client = connect(gate.at("port"));
    EXPECT_EQ(ask(client, login).errorcode(), "ROLE_NOT_CREATED");
    const std::string name = bodyOf<RandomRoleNameResponse>(ask(client, RandomRoleNameRequest())).name();
    const RoleData created = bodyOf<RoleCreateResponse>(ask(client, creation("ann", name, 1011))).roledata();
    EXPECT_EQ(created.name(), name);
    ASSERT_EQ(created.generalsdata_size(), 3);
    EXPECT_EQ(created.generalsdata(0).cfgid(), 1011);
    GuideSynchronousRequest progress;
    progress.set_finishguide("1;2");
    progress.set_historypointguide(31);
    EXPECT_EQ(bodyOf<GuideSynchronousResponse>(ask(client, progress)).finishguide(), "1;2");

    // The sessions are lost with the old server, so the same LoginRequest is refused until the
    // account logs in again. The account, its last server and the lord come back from the
    // database.
    restart();
    client = connect();
    EXPECT_EQ(ask(client, login).errorcode(), "SESSION_INVALID");
    const json second = post("login", "username=ann&password=secret&");
    EXPECT_EQ(second.at("last_login_server"), gate);
    login.set_session_id(second.at("session_id"));
    const auto back = bodyOf<LoginResponse>(ask(client, login));
    // Comparing the printed messages covers every field that is set, not just the name and the
    // generals.
    EXPECT_EQ(back.roledata().DebugString(), created.DebugString());
    EXPECT_EQ(back.finishguide(), "1;2");
    EXPECT_EQ(back.historypointguide(), 31);
}

TEST_F(LocalServerTest, ConnectionActsOnlyForAnAccountThatHasLoggedIn) {
    newLord("ann");
    FrameStream client = connect();
    // No session is set here, so this is the case of a bare passport. The next attempt uses a
    // valid session, but one issued to another account.
    LoginRequest stolen;
    stolen.set_passport("ann");
    EXPECT_EQ(ask(client, stolen).errorcode(), "SESSION_INVALID");
    stolen.set_session_id(server->accounts.loginByChannel("bob").sessionId);
    EXPECT_EQ(ask(client, stolen).errorcode(), "SESSION_INVALID");
    EXPECT_EQ(ask(client, creation("", "无名")).errorcode(), "SESSION_INVALID");
    EXPECT_EQ(ask(client, HeartbeatRequest()).errorcode(), "SUCCESS");

    // A session has been issued to bob, yet this connection never logged in with it. Naming him in
    // the request is not enough.
    EXPECT_EQ(ask(client, creation("bob", "冒名")).errorcode(), "SESSION_INVALID");
}

TEST_F(LocalServerTest, OnlyTheSessionOfTheLastLogInComesBack) {
    newLord("ann");
    // This session is issued but never used to log in to the game. It shows that coming back takes
    // the session of the last log-in there, not just one that was once issued.
    const std::string older = server->accounts.loginByChannel("ann").sessionId;
    FrameStream player = connect();
    LoginRequest login;
    login.set_passport("ann");
    login.set_session_id(server->accounts.loginByChannel("ann").sessionId);
    bodyOf<LoginResponse>(ask(player, login));

    FrameStream stranger = connect();
    ReLoginRequest takeover;
    takeover.set_passport("ann");
    // The three cases are no session, an earlier one, and the right one with a character added,
    // which a comparison by prefix would let through.
    for (const std::string& session : {std::string(), older, login.session_id() + "0"}) {
        takeover.set_session_id(session);
        EXPECT_EQ(ask(stranger, takeover).errorcode(), "SESSION_INVALID") << session;
    }
    // The refused attempts must not have left the connection with ann's account.
    EXPECT_EQ(ask(stranger, GuideSynchronousRequest()).errorcode(), "SESSION_INVALID");

    FrameStream back = connect();
    ReLoginRequest again;
    again.set_passport("ann");
    again.set_session_id(login.session_id());
    EXPECT_EQ(bodyOf<ReLoginResponse>(ask(back, again)).roledata().name(), "ann");
    EXPECT_EQ(ask(back, GuideSynchronousRequest()).errorcode(), "SUCCESS");

    // Another log-in of the account, or a restart of the server, ends that session.
    login.set_session_id(server->accounts.loginByChannel("ann").sessionId);
    bodyOf<LoginResponse>(ask(player, login));
    FrameStream late = connect();
    EXPECT_EQ(ask(late, again).errorcode(), "SESSION_INVALID");
    again.set_session_id(login.session_id());
    // Earlier refusals do not count against a connection: the stranger gets in as soon as it shows
    // the right session.
    EXPECT_EQ(ask(stranger, again).errorcode(), "SUCCESS");
    restart();
    FrameStream afterRestart = connect();
    EXPECT_EQ(ask(afterRestart, again).errorcode(), "SESSION_INVALID");
}

TEST_F(LocalServerTest, RoleCreationIsJudged) {
    newLord("ann");
    FrameStream client = connect();
    logIn(client, "bob");
    const std::string takenByTheWorld = serverLords(testkit::worldOf(server->game)).front()->role().name();
    // Bob has no lord until the last case but one, so each refusal above it is due to the name or
    // figure, and the final case meets the lord just made. Length is counted in characters: ten
    // Chinese ones pass although they take thirty bytes, and eleven do not. The two byte strings
    // are malformed UTF-8, a three-byte character cut short and "a" written in two bytes.
    const std::pair<RoleCreateRequest, std::string> cases[] = {
        {creation("bob", ""), "ROLE_NAME_LENGTH_INVALID"},
        {creation("bob", "一二三四五六七八九十百"), "ROLE_NAME_LENGTH_INVALID"},
        {creation("bob", "a b"), "ROLE_NAME_INVALID"},
        {creation("bob", "[系统]"), "ROLE_NAME_INVALID"},
        {creation("bob", "\xe4\xb8"), "ROLE_NAME_INVALID"},
        {creation("bob", "\xc1\xa1"), "ROLE_NAME_INVALID"},
        {creation("bob", "ann"), "ROLE_NAME_EXIST"},
        {creation("bob", takenByTheWorld), "ROLE_NAME_EXIST"},
        {creation("bob", "奉先", 1021), "ROLE_CREATE_FAIELD"},
        {creation("bob", "一二三四五六七八九十"), "SUCCESS"},
        {creation("bob", "再来"), "ROLE_ALREADY_CREATED"},
    };
    for (const auto& [request, code] : cases) EXPECT_EQ(ask(client, request).errorcode(), code) << request.name();
}

TEST_F(LocalServerTest, RefusedOrUnsavedChangeLeavesNoTrace) {
    FrameStream client = newLord("ann");
    const std::string before = server->game.lord("ann").DebugString();
    // The grant comes first on purpose: by the time the spending is refused, the lord being edited
    // already holds the goods, and they must vanish with the rest of the edit.
    const auto buy = [](Context& context) {
        grant(context.cfg, context.lord(), {10023, 1});
        spend(context.lord(), {tables::kIngots, 1'000'000});
    };
    EXPECT_THROW(server->game.edit("ann", buy), Refusal);

    // The lord's row cannot change, so neither his record nor the chat line of his claim may.
    sql("CREATE TRIGGER stuck BEFORE UPDATE ON lords BEGIN SELECT RAISE(ABORT, 'stuck'); END;");
    GuideSynchronousRequest progress;
    progress.set_finishguide("1");
    EXPECT_EQ(ask(client, progress).errorcode(), "SYSTEM_ERROR");
    EXPECT_EQ(server->game.lord("ann").DebugString(), before);
    const Lord unchanged = server->game.lord("ann");
    // One edit touches two things, the lord's copper and the world's chat. With the trigger in
    // place the lord's row cannot be written, so the chat line must fail with it.
    const auto say = [&](Context& context) {
        context.role().set_copper(context.role().copper() + 1);
        addChatLine(context.chat(), "一句话");
    };
    const std::size_t lines = testkit::worldOf(server->game).chat_size();
    // The refusal comes from the database rather than from a game rule, so no particular exception
    // type is asked for.
    EXPECT_ANY_THROW(server->game.edit("ann", say));
    sql("DROP TRIGGER stuck;");
    // Until here memory was checked. The restart reads the database again, which shows that
    // nothing was half written there either.
    restart();
    EXPECT_EQ(server->game.lord("ann").DebugString(), before);
    EXPECT_EQ(testkit::worldOf(server->game).chat_size(), lines);
    // The very same edit goes through once the trigger is gone, so the trigger alone caused the
    // failure.
    server->game.edit("ann", say);
    restart();
    EXPECT_EQ(server->game.lord("ann").role().copper(), unchanged.role().copper() + 1);
    EXPECT_EQ(testkit::worldOf(server->game).chat().rbegin()->message().content(), "一句话");
}

TEST_F(LocalServerTest, BadBytesCostAtMostTheirOwnConnection) {
    FrameStream client = connect();
    const std::string beat = frameOf(HeartbeatRequest());
    // The frame arrives one byte per poll, and the server has to keep the beginning until the last
    // byte completes it.
    for (const char byte : beat.substr(0, beat.size() - 1)) EXPECT_THAT(exchange(client, {&byte, 1}), IsEmpty());
    // The last byte completes the first heartbeat, and then come an empty envelope, an unreadable
    // one and a second heartbeat. Two replies mean that the bad frames are skipped in silence and
    // the stream stays in step.
    EXPECT_EQ(exchange(client, beat.substr(beat.size() - 1) + toFrame("") + toFrame("\xff\xff") + beat).size(), 2u);

    ClientMessage odd;
    odd.set_body("\xff");
    // Here the envelope can be read, so there is somebody to answer: a known type with an
    // unreadable body and an unknown type get the same code.
    for (const char* type : {"Login", "Unheard"}) {
        odd.set_type(type);
        EXPECT_EQ(exchange(client, toFrame(odd.SerializeAsString())).at(0).errorcode(), "REQUEST_PARAM_INVALID");
    }
    FrameStream other = connect();
    // Read as a big-endian length, these bytes announce a frame of 2,147,483,647 bytes. Waiting
    // for it is no option, so the connection is closed while the first one keeps working.
    exchange(other, "\x7f\xff\xff\xff");
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(exchange(client, beat).size(), 1u);
}

TEST_F(LocalServerTest, OneConnectionCannotStallTheOthersNorHoldMemoryWithoutBound) {
    using namespace std::chrono_literals;
    constexpr std::size_t kFrameBytes = 200 << 10;
    testkit::PlainPlayer player(options.host);
    GetChatMessageRequest poll;
    poll.set_channel(3);
    double slowest = 0;
    // Requests follow one another until the time is up and the worst delay is kept. It is not
    // reset between the two phases, so the second check covers both.
    const auto askFor = [&](std::chrono::milliseconds time) {
        for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;)
            slowest = std::max(slowest, player.timedRequest(poll));
    };
    {
        // While this object lives the game is served by real time, not by the fixture's clock. The
        // braces end the serving before the counters are read, and the later polls therefore build
        // on realNow().
        const testkit::ServedInRealTime serving(server->game);
        player.logIn(server->accounts, kVeteran);
        const testkit::UnreadFlood flood(options.host);
        askFor(1500ms);
        // This makes sure that the flood was heavy enough for the delay measured beside it to mean
        // something.
        EXPECT_GT(flood.framesSent(), 10'000);
    }
    EXPECT_LT(slowest, 1000);
    EXPECT_LT(server->game.bufferedBytes(), 2 * GameServer::kLongestBacklog);

    std::vector<int> silent;
    {
        const testkit::ServedInRealTime serving(server->game);
        askFor(100ms);
        // Twice as many connections as one address may keep waiting each leave a frame unfinished.
        // The surplus is turned away, and the one extra connection counted below is the player's,
        // who has logged in and takes no waiting place.
        silent = testkit::halfSentFrames(options.host, 2 * GameServer::kMostWaitingPerAddress, kFrameBytes);
        askFor(500ms);
    }
    EXPECT_LT(slowest, 1000);
    EXPECT_EQ(server->game.connectionCount(), GameServer::kMostWaitingPerAddress + 1);
    EXPECT_LT(server->game.bufferedBytes(), (GameServer::kMostWaitingPerAddress + 1) * kFrameBytes);
    // Once the time for finishing a frame is over the silent connections go and the player stays.
    // He goes in turn when the idle time has passed without a request.
    server->game.poll(testkit::realNow() + GameServer::kFrameTime);
    EXPECT_EQ(server->game.connectionCount(), 1u);
    testkit::closeAll(silent);
    server->game.poll(testkit::realNow() + GameServer::kIdleTime);
    EXPECT_EQ(server->game.connectionCount(), 0u);
}

TEST_F(LocalServerTest, SlowWebPeersNeitherHoldUpALogInNorStayForever) {
    std::vector<FrameStream> slow;
    for (int i = 0; i < 4; ++i) {
        slow.push_back(connect(kAccountPort));
        // The blank line that ends the headers is missing, so none of these requests is ever
        // complete.
        slow.back().queue("POST /morvex/login HTTP/1.1\r\nHost: localhost\r\n");
        slow.back().flush();
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(post("regist", "username=ann&password=x&").at("success"), true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    for (FrameStream& peer : slow) {
        // The stream learns that the other side has closed only by reading, so each round calls
        // receive before asking isOpen.
        EXPECT_TRUE(testkit::eventually([&] { return peer.receive(), !peer.isOpen(); }));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(LocalServerTest, ConnectionsThatDoNotLogInAreFewAndBrief) {
    std::vector<FrameStream> idle;
    for (std::size_t i = 0; i < GameServer::kMostWaitingPerAddress + 4; ++i) idle.push_back(connect());
    // Each exchange polls the server and then reads, so the surplus connections are both dropped
    // by the server and seen as closed here.
    for (FrameStream& peer : idle) exchange(peer, frameOf(HeartbeatRequest()));
    EXPECT_EQ(server->game.connectionCount(), GameServer::kMostWaitingPerAddress);
    EXPECT_EQ(static_cast<std::size_t>(std::ranges::count_if(idle, &FrameStream::isOpen)),
              GameServer::kMostWaitingPerAddress);

    // Another address still gets in, and stays once logged in, while the idle ones, beating or not, go in time.
    FrameStream player = newLord("ann", "127.0.0.2");
    // Only the player's exchange moves the clock, five seconds a round, so all the idle peers beat
    // at the same moment before it. Their heartbeats do not put off the limit for logging in.
    for (Millis passed = 0; passed < GameServer::kLogInTime; passed += 5 * kSecond) {
        for (FrameStream& peer : idle) exchange(peer, frameOf(HeartbeatRequest()), 0);
        EXPECT_EQ(exchange(player, frameOf(HeartbeatRequest()), 5 * kSecond).at(0).errorcode(), "SUCCESS");
    }
    EXPECT_EQ(server->game.connectionCount(), 1u);
    EXPECT_TRUE(player.isOpen());
    FrameStream again = connect();
    EXPECT_EQ(logIn(again, "bob").errorcode(), "ROLE_NOT_CREATED");
}

TEST_F(LocalServerTest, LordsInTheGameAreCappedBySetting) {
    EXPECT_GE(Options().mostLords, 1000u);
    Options few = options;
    few.mostLords = 2;
    // The fixture's options are constant and restart always uses them, so the server is built by
    // hand with the changed copy.
    server.reset();
    server.emplace(testkit::packTables(), few);
    server->game.setTimedPushes(false);
    FrameStream ann = newLord("ann");
    FrameStream bob = newLord("bob");
    FrameStream eve = connect();
    // The cap is met at log-in, before it matters whether the account has a lord. The refused
    // connection is left without an account, which is why creating one fails too.
    EXPECT_EQ(logIn(eve, "eve").errorcode(), "SERVER_FULL");
    EXPECT_EQ(ask(eve, creation("eve", "夏娃")).errorcode(), "SESSION_INVALID");
    ann.close();
    // The server notices that ann has left only when it is polled. Bob's empty exchange does that
    // and frees her place.
    exchange(bob, "");
    EXPECT_EQ(logIn(eve, "eve").errorcode(), "ROLE_NOT_CREATED");
}

TEST_F(LocalServerTest, RaidsSetOutTogetherCountAgainstTheTargetAtOnce) {
    server->game.poll(now);
    const int target = testkit::worldOf(server->game).society().guilds(0).id();
    const int home = testkit::worldOf(server->game).society().guilds(1).id();
    std::vector<FrameStream> raiders;
    std::vector<GangRobRequest> robs;
    for (int i = 0; i < 8; ++i) {
        const std::string passport = fmt::format("raider{}", i);
        raiders.push_back(newLord(passport));
        testkit::putInGuild(server->game, passport, home, kMember);
        // The raid's target and level are written straight into the lord's record, so the only
        // request under test is the one that sets out.
        server->game.edit(passport, [&](Context& context) {
            GuildRaid& raid = *context.lord().mutable_guild()->mutable_raid();
            raid.set_robid(target);
            raid.set_level(1);
        });
        GangRobRequest& rob = robs.emplace_back();
        rob.set_robid(target);
        rob.set_generalid1(server->game.lord(passport).role().generalsdata(0).id());
    }
    const auto raided = [&] {
        const World world = testkit::worldOf(server->game);
        for (const GuildRaided& count : world.guild().raided()) {
            if (count.guildid() == target) return count.count();
        }
        return 0;
    };
    // All eight requests are sent before the one poll below. With ask each would be answered
    // before the next was sent, and they would not set out together.
    for (int i = 0; i < 8; ++i) {
        raiders[i].queue(frameOf(robs[i]));
        raiders[i].flush();
    }
    server->game.poll(now);
    std::vector<std::string> codes;
    for (FrameStream& raider : raiders) {
        std::optional<std::string> envelope;
        EXPECT_TRUE(testkit::eventually([&] { return (envelope = raider.receive()).has_value(); }));
        ClientMessage reply;
        reply.ParseFromString(envelope.value_or(""));
        codes.push_back(reply.errorcode());
    }
    // Five of the eight get a place, and a place is taken on setting out, not when the result is
    // known. Which lords they are is not fixed, so the rest of the test looks them up by their
    // codes.
    EXPECT_EQ(std::ranges::count(codes, "SUCCESS"), 5);
    EXPECT_EQ(std::ranges::count(codes, "GANG_ROB_ANIMY_COUNT_FULL"), 3);
    EXPECT_EQ(raided(), 5);

    // A lost raid and an abandoned one give their places back; a won one keeps its place.
    const int first = static_cast<int>(std::ranges::find(codes, "SUCCESS") - codes.begin());
    GangRobResultRequest lost;
    lost.set_robid(target);
    lost.set_result(false);
    EXPECT_EQ(ask(raiders[first], lost).errorcode(), "SUCCESS");
    EXPECT_EQ(raided(), 4);
    // The raid ended with the first report. A second one is refused and must not give back another
    // place, so the count stays at 4.
    EXPECT_EQ(ask(raiders[first], lost).errorcode(), "REQUEST_PARAM_INVALID");
    EXPECT_EQ(raided(), 4);
    const int second = static_cast<int>(std::find(codes.begin() + first + 1, codes.end(), "SUCCESS") - codes.begin());
    // Asking for a new target while a raid is out abandons that raid, which takes the count from 4
    // to 3.
    EXPECT_EQ(ask(raiders[second], GangRobResearchRequest()).errorcode(), "SUCCESS");
    EXPECT_EQ(raided(), 3);
    const int third = static_cast<int>(std::find(codes.begin() + second + 1, codes.end(), "SUCCESS") - codes.begin());
    GangRobResultRequest won = lost;
    won.set_result(true);
    EXPECT_EQ(ask(raiders[third], won).errorcode(), "SUCCESS");
    EXPECT_EQ(raided(), 3);
    const int refused = static_cast<int>(std::ranges::find(codes, "GANG_ROB_ANIMY_COUNT_FULL") - codes.begin());
    // A lord refused earlier may try again with the same request once places are free, and takes
    // the count from 3 back to 4.
    EXPECT_EQ(ask(raiders[refused], robs[refused]).errorcode(), "SUCCESS");
    EXPECT_EQ(raided(), 4);
}

TEST_F(LocalServerTest, WrongGiftCodesAreLimitedByLordAndByAddress) {
    std::vector<FrameStream> lords;
    for (int i = 0; i < 5; ++i) lords.push_back(newLord(fmt::format("guesser{}", i)));
    FrameStream elsewhere = newLord("other", "127.0.0.3");
    GiftCodeExchangeRequest guess;
    guess.set_type(1);
    GiftCodeExchangeRequest right = guess;
    right.set_code("MORVEX888");
    for (int i = 0; i < 5; ++i) {
        guess.set_code(fmt::format("GUESS{}", i));
        EXPECT_EQ(ask(lords[0], guess).errorcode(), "GIFT_CODE_INVALID");
    }
    // Refused before it is judged: right or wrong, it is too soon.
    EXPECT_EQ(ask(lords[0], guess).errorcode(), "GIFT_CODE_TRY_LATER");
    EXPECT_EQ(ask(lords[0], right).errorcode(), "GIFT_CODE_TRY_LATER");
    // The right code works at once for a lord at another address, so the limit is not one for the
    // whole server.
    EXPECT_EQ(ask(elsewhere, right).errorcode(), "SUCCESS");

    // Three more lords make five wrong guesses each, which with the first lord's brings the
    // address to twenty. The fifth lord has tried nothing, yet even his right code is put off, and
    // nothing is recorded for him.
    for (int lord = 1; lord < 4; ++lord) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(ask(lords[lord], guess).errorcode(), "GIFT_CODE_INVALID");
    }
    EXPECT_EQ(ask(lords[4], right).errorcode(), "GIFT_CODE_TRY_LATER");
    EXPECT_EQ(server->game.lord("guesser4").services().giftcodes_size(), 0);

    // Ten minutes pass in twenty steps of thirty seconds. The heartbeats keep every connection in
    // use meanwhile, and only the last exchange of a round moves the clock.
    for (Millis passed = 0; passed < 10 * kMinute; passed += 30 * kSecond) {
        for (FrameStream& lord : lords) exchange(lord, frameOf(HeartbeatRequest()));
        exchange(elsewhere, frameOf(HeartbeatRequest()), 30 * kSecond);
    }
    EXPECT_EQ(ask(lords[4], right).errorcode(), "SUCCESS");
    EXPECT_EQ(ask(lords[0], right).errorcode(), "SUCCESS");
    EXPECT_EQ(server->game.lord("guesser0").services().giftcodes_size(), 1);
}

TEST_F(LocalServerTest, WebPeersThatTrickleCannotHoldTheWorkers) {
    std::vector<FrameStream> tricklers;
    for (int i = 0; i < 20; ++i) tricklers.push_back(connect(kAccountPort));
    // The text is 154 bytes long and has no end of headers. At one byte every 400 milliseconds it
    // would take about a minute, far longer than the test needs, so the peers are still sending
    // when the registration comes.
    const std::string request = "POST /morvex/login HTTP/1.1\r\nHost: localhost\r\nX-Slow: " + std::string(100, 'x');
    std::atomic<bool> stopping = false;
    // Each peer keeps sending something, so a limit on the silence between bytes would not catch
    // it. The thread uses the streams by reference, and the test leaves them alone until it has
    // joined.
    std::thread trickle([&] {
        for (std::size_t at = 0; at < request.size() && !stopping; ++at) {
            for (FrameStream& peer : tricklers) {
                peer.queue(request.substr(at, 1));
                peer.flush();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
    });
    // The pause lets the peers connect and send their first bytes before the registration competes
    // with them.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(post("regist", "username=ann&password=x&").at("success"), true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    stopping = true;
    trickle.join();
}

TEST_F(LocalServerTest, ChatGivesEachLineOnceAndOnlyToItsReaders) {
    FrameStream client = newLord("ann");
    GetChatMessageRequest poll;
    poll.set_channel(3);
    // Each call stores the index it was given in the request, so the next one asks only for later
    // lines. The calls therefore depend on their order.
    const auto read = [&] {
        const auto reply = bodyOf<GetChatMessageResponse>(ask(client, poll));
        poll.set_lastindex(reply.lastindex());
        std::vector<std::string> lines;
        for (const ChatMessage& line : reply.message()) lines.push_back(line.content());
        return lines;
    };
    EXPECT_THAT(read(), ElementsAre(HasSubstr("ann")));
    EXPECT_THAT(read(), IsEmpty());
    server->game.edit("ann", [](Context& context) {
        // Ann is put into guild 1, and of two lines added in the same edit, marked 1 and 2, she
        // must receive only the first.
        context.role().set_gangid(1);
        addChatLine(context.world(), "ours", "bob", 1);
        addChatLine(context.world(), "theirs", "eve", 2);
    });
    EXPECT_THAT(read(), ElementsAre("ours"));
}

TEST_F(LocalServerTest, PushesMoveHoursWeatherAndEventsOn) {
    // The fixture switches these pushes off. The bystander connects but never logs in, and at the
    // end must have received none.
    server->game.setTimedPushes(true);
    FrameStream bystander = connect();
    FrameStream client = connect();
    EXPECT_GE(bodyOf<LoginResponse>(logIn(client, kVeteran)).roledata().level(), 60);
    // One unit short of the period nothing comes, and the next unit brings the first push.
    EXPECT_THAT(exchange(client, "", GameServer::kPushPeriod - 1), IsEmpty());
    EXPECT_EQ(bodyOf<ServerPushDataResponse>(exchange(client, "", 1).at(0)).period(), 1);

    std::set<int> weathers;
    std::map<int, std::vector<int>> statuses;
    std::vector<bool> invited;
    for (int hour = 1; hour <= 24; ++hour) {
        const auto push = bodyOf<ServerPushDataResponse>(exchange(client, "", kGameHour).at(0));
        // The period runs from 1 to 12 and starts over: hour 1 gives 2, hour 11 gives 12 and hour
        // 12 gives 1 again.
        EXPECT_EQ(push.period(), hour % 12 + 1);
        weathers.insert(push.weather());
        for (const AdEventData& event : push.roledata().adevent()) statuses[event.id()].push_back(event.status());
        invited.push_back(std::ranges::any_of(push.roledata().maildata(),
                                              [](const MailData& mail) { return mail.type() == kInvitationMail; }));
    }
    // His invitation to another lord's boss goes with the boss, unasked.
    EXPECT_TRUE(invited.front());
    EXPECT_FALSE(invited.back());
    EXPECT_GT(weathers.size(), 1u);
    // The check below looks at the first entry, so the test has to stop here if there is none.
    ASSERT_THAT(statuses, Not(IsEmpty()));
    // The first are the veteran's own, opened as he came in: they last three game hours from then.
    EXPECT_THAT(statuses.begin()->second, ElementsAre(1, 1, tables::kEventEnded));
    EXPECT_THAT(exchange(bystander, ""), IsEmpty());
}

TEST_F(LocalServerTest, ScriptsChangeOneExchangeEach) {
    FrameStream client = connect();
    logIn(client, "ann");
    GameServer& game = server->game;
    const std::string create = frameOf(creation("ann", "子龙"));
    // Scripts for one type wait in line and each is used up by one request, so their order here
    // must match the requests sent below.
    game.script("RoleCreate", {.ignore = true});
    game.script("RoleCreate", {.errorCode = "BAG_IS_FULL", .delay = 500});
    game.scriptReply(RoleCreateResponse());
    game.script("RoleCreate", {.dropReply = true});
    game.script("RoleCreate", {.mutate = [](std::string& frame) { frame += frame; }});

    // The first request is ignored and the reply to the second is held back for 500, so nothing
    // has come yet.
    EXPECT_THAT(exchange(client, create + create), IsEmpty());
    // The third request gets the prepared empty reply at 499, ahead of the second, whose reply
    // needs one unit more. None of the three has created a lord.
    EXPECT_FALSE(bodyOf<RoleCreateResponse>(exchange(client, create, 499).at(0)).has_roledata());
    EXPECT_EQ(exchange(client, "", 1).at(0).errorcode(), "BAG_IS_FULL");
    EXPECT_THROW(game.lord("ann"), Refusal);
    // This request is carried out and only its reply is lost, so the lord exists although the
    // client heard nothing.
    EXPECT_THAT(exchange(client, create), IsEmpty());
    EXPECT_EQ(game.lord("ann").role().name(), "子龙");
    // The reply's frame is doubled on its way out, so one request brings two envelopes. The count
    // below includes all five requests, even the ignored one.
    EXPECT_EQ(exchange(client, create).size(), 2u);
    EXPECT_EQ(game.requestsOf<RoleCreateRequest>().size(), 5u);

    game.cutConnections();
    exchange(client, "");
    EXPECT_FALSE(client.isOpen());
}

TEST_F(LocalServerTest, StartFailsLoudly) {
    const auto start = [](Options settings) { LocalServer other(testkit::packTables(), settings); };
    // The fixture's own server is still running with the same options, so its ports are taken.
    EXPECT_THAT([&] { start(options); }, testing::ThrowsMessage<std::exception>(HasSubstr("cannot listen")));
    EXPECT_THAT([&] { start({.host = "0.0.0.0", .dataFolder = folder.path()}); },
                testing::ThrowsMessage<std::exception>(HasSubstr("loopback")));
}

TEST_F(LocalServerTest, DatabaseThatIsUnsoundIsRefusedAtStart) {
    newLord("ann");
    const std::filesystem::path file = folder.path() / Store::kFileName;
    // The server has to be closed before the file is copied. SQLite moves its write-ahead log into
    // the main file when the last connection closes, so the copy is then complete.
    server.reset();
    const std::string good = readWhole(file);
    const std::string whatToDo = "restore it from a backup, or move it away";

    // A player's lord whose account has gone would be anyone's who registers the name.
    sql("DELETE FROM accounts WHERE name = CAST('ann' AS BLOB);");
    // SQLite never treats a text as equal to a blob, which is why the name is cast above. The
    // account goes and the lord stays behind.
    std::string failure = startFailure();
    EXPECT_THAT(failure, HasSubstr(file.string()));
    EXPECT_THAT(failure, HasSubstr("1 lords without accounts"));
    EXPECT_THAT(failure, HasSubstr(whatToDo));
    // A comparison with NULL is neither true nor false in SQL, so a lord with no account name at
    // all is a separate case for this check.
    sql("UPDATE lords SET account = NULL;");
    EXPECT_THAT(startFailure(), HasSubstr("lords without accounts"));

    std::string damaged = good;
    // Every seventh byte from offset 4196 up to 12288 is inverted. The start of the file, with
    // SQLite's header, stays whole, so it still looks like a database and only its contents are
    // broken.
    for (std::size_t i = 4096 + 100; i < 3 * 4096; i += 7) damaged[i] = static_cast<char>(~damaged[i]);
    const std::pair<std::string, std::string> cases[] = {
        {damaged, "fails its integrity check"},
        {"not a database at all, but long enough to be read as one: " + std::string(200, 'x'),
         "fails its integrity check"},
    };
    for (const auto& [bytes, message] : cases) {
        // A log left beside the file could be read together with the bytes written here, and the
        // case would no longer be what it says.
        std::filesystem::remove(file.string() + "-wal");
        folder.write(Store::kFileName, bytes);
        failure = startFailure();
        EXPECT_THAT(failure, HasSubstr(message));
        EXPECT_THAT(failure, HasSubstr(file.string()));
        EXPECT_THAT(failure, HasSubstr(whatToDo));
    }
    // With the unsound file moved out of the way the server starts again, but in an empty world
    // where ann has no lord.
    std::filesystem::remove(file);
    EXPECT_EQ(startFailure(), "");
    EXPECT_THAT(server->store.opening(), testing::StartsWith("a new world begins in " + file.string()));
    EXPECT_THROW(server->game.lord("ann"), Refusal);
}

TEST_F(LocalServerTest, SaveFilesOfEarlierVersionsAreTakenOverOnce) {
    EXPECT_THAT(server->store.opening(), HasSubstr("a new world"));
    // The fixture has already made a database, so the server is closed and the folder cleared to
    // leave only the old save files.
    server.reset();
    std::filesystem::remove_all(folder.path());

    AccountList accounts;
    accounts.add_accounts()->set_name("ann");
    World world;
    Lord& lord = addLord(testkit::packTables(), world, "ann", "安", 1018, now);
    lord.mutable_role()->set_copper(12345);
    addLord(testkit::packTables(), world, "bob", "伯", 1018, now);
    addChatLine(world, "旧话");
    folder.write("accounts.save", accounts.SerializeAsString());
    folder.write("world.save", world.SerializeAsString());
    // Bob's account is lost, so whoever registered his name would take his lord.
    EXPECT_THAT(startFailure(), HasSubstr("whom " + (folder.path() / "accounts.save").string() + " does not know"));
    // The failed start leaves no database behind. Otherwise the next one would open that and never
    // look at the save files again.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / Store::kFileName));

    // Only the accounts are written anew. The world is still read from the file saved above, so
    // the refused start must have left it in place.
    accounts.add_accounts()->set_name("bob");
    folder.write("accounts.save", accounts.SerializeAsString());
    EXPECT_EQ(startFailure(), "");
    EXPECT_THAT(server->store.opening(), HasSubstr("taken over"));
    EXPECT_EQ(server->game.lord("ann").role().copper(), 12345);
    EXPECT_EQ(testkit::worldOf(server->game).chat(0).message().content(), "旧话");
    for (const char* name : {"accounts.save", "world.save"}) {
        EXPECT_FALSE(std::filesystem::exists(folder.path() / name));
        EXPECT_TRUE(std::filesystem::exists(folder.path() / (std::string(name) + ".taken")));
    }
    // The copper is changed so that a second takeover would show: it would bring back 12345
    // instead of 1. An ordinary start also has nothing to say about its opening.
    server->game.edit("ann", [](Context& context) { context.role().set_copper(1); });
    restart();
    EXPECT_EQ(server->store.opening(), "");
    EXPECT_EQ(server->game.lord("ann").role().copper(), 1);
    EXPECT_EQ(server->accounts.regist("bob", "x").error, "account already exist");
}

}  // namespace
}  // namespace localserver
