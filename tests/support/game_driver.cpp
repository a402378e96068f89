/*
 * Runs a local server and a client in one process and moves both along on a clock that is counted
 * in steps. Before each step the server is polled with the new time, then HTTP requests and
 * background work are waited for in real time, so their speed doesn't show in game time. The
 * log-in helpers build on each other: an account's lord is prepared on the server, the client
 * connects, and the waits watch the client's global game and scene state. Server and client can be
 * replaced separately while the folder and the clock go on.
 */
#include "tests/support/game_driver.h"

#include "client/game.h"
#include "client/scene.h"
#include "client/views.h"
#include "engine/io/background.h"
#include "engine/io/file_utils.h"
#include "engine/io/http_client.h"
#include "engine/io/storage.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/veteran.h"
#include "native/sdk_helper.h"
#include "tests/support/paths.h"
#include "tests/support/real_time.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"

namespace testkit {
namespace {

// The tag by which the loading screen is looked up among the scene's children; when no child has
// it, loading counts as over.
constexpr int kLoadingScreenTag = 9999;
constexpr int kFirstGeneral = 1018;

}  // namespace

// The server options can use the folder's path because folder_ is declared before them and so is
// constructed first; for the same reason it is destroyed last. The log is created empty, so that
// it can be read before the client has written a line. The server starts before the client, which
// finds it there from its first step.
GameDriver::GameDriver(morvex::Settings settings)
    : serverOptions_(serverOptions(folder_.path() / "server")), settings_(std::move(settings)) {
    serverOptions_.package = folder_.path() / "package.zip";
    if (!settings_.accountHost) settings_.accountHost = host();
    settings_.installDir = buildDir();
    settings_.dataDir = folder_.path() / "client";
    settings_.logFile = folder_.path() / "morvex.log";
    settings_.logToConsole = false;
    folder_.write("morvex.log", "");
    startServer();
    restartClient();
}

GameDriver::~GameDriver() = default;

localserver::Millis GameDriver::now() const {
    // The product is taken before the division, so no rounding adds up: after kStepsPerSecond
    // steps the clock stands exactly one second past the start.
    return kStartTime * localserver::kSecond + steps_ * localserver::kSecond / engine::kStepsPerSecond;
}

void GameDriver::beforeStep() {
    ++steps_;
    // There is no server between stopServer and the next startServer, while steps go on.
    if (server_) server().poll(now());
    engine::HttpClient& http = engine::director().http();
    const auto isIdle = [&] {
        // Polling belongs to the condition, since nothing else moves the requests on while this
        // step waits.
        http.poll();
        return http.pendingCount() == 0;
    };
    if (http.pendingCount() > 0 && !eventually(isIdle)) fail("an HTTP request does not end");
    // What runs beside the frame loop ends within a step, as if the game's clock stood still meanwhile.
    engine::director().background().waitForAll();
}

void GameDriver::restartClient() {
    // The old client is gone before its successor opens the same data folder and log. The step
    // count isn't reset, so the new one continues at the present time.
    client_.reset();
    client_.emplace(settings_, [this] { return now() / localserver::kSecond; });
    client_->start();
}

void GameDriver::stopServer() {
    server_.reset();
}

void GameDriver::startServer() {
    // Without this the new server would be constructed while the old one still ran on the same
    // folder, as the assignment below frees the old one only afterwards.
    stopServer();
    server_ = std::make_unique<localserver::LocalServer>(packTables(), serverOptions_);
    server().poll(now());
}

void GameDriver::offerPackage(const std::string& zip) const {
    engine::writeFile(serverOptions_.package, zip);
}

void GameDriver::startUp() {
    waitUntil("the log-in scene", [] { return morvex::scene().loginScene != nullptr; });
}

void GameDriver::connectAs(const std::string& account) {
    startUp();
    const localserver::Gate& gate = localserver::kGates.front();
    morvex::Game& game = morvex::game();
    game.passport = game.shortPassport = account;
    // As the channel's log-in box would have left it, so that it offers the account again.
    engine::director().storage().setString(my::kLastAccountKey, account);
    // The session comes straight from the server's account store, which stands in for the answer
    // to a log-in request; the fields above and below are what the log-in and server list screens
    // would have filled in.
    game.sessionId = accounts().loginByChannel(account).sessionId;
    game.lastServer = {.id = std::to_string(gate.id), .name = gate.name, .ip = host(), .port = gate.port};
    game.connect(host(), gate.port);
}

void GameDriver::logInAs(const std::string& account, Tutorial tutorial) {
    server().edit(account, [&](localserver::Context& context) {
        // An account that already has a lord keeps him as he is, so the tutorial argument counts
        // only for a lord created here.
        if (account == localserver::kVeteran || localserver::findLord(context.view(), account)) return;
        auto& lord = localserver::addLord(context.cfg, context.world(), account, account, kFirstGeneral, context.now);
        if (tutorial == Tutorial::Finished) localserver::finishTutorial(context.cfg, lord);
    });
    connectAs(account);
    waitForMainScene();
}

void GameDriver::waitForMainScene() {
    waitUntil("the main scene", [] { return morvex::scene().mainScene.get() != nullptr; });
    // Holding the old role keeps its memory from being reused, so a different pointer surely means
    // that a new role has arrived.
    const std::shared_ptr<const morvex::Role> first = morvex::game().role;
    waitUntil("the first push", [&] { return morvex::game().role != first; });
    waitUntil("the end of the loading", [this] { return !scene().childByTag(kLoadingScreenTag); });
}

void GameDriver::waitForReply() {
    waitUntil("the reply to " + morvex::game().lastRequestType, [] { return morvex::game().lastRequest.empty(); });
}

std::string GameDriver::log() const {
    return engine::readFile(settings_.logFile);
}

int GameDriver::timesLogged(const std::string& line) const {
    const std::string all = log();
    int times = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" stands
    // twice in "aaa".
    for (auto at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++times;
    return times;
}

}  // namespace testkit
