// Plays the real client against the real local server, over loopback and on the driver's clock.
#pragma once

#include <memory>
#include <optional>

#include "client/client.h"
#include "localserver/local_server.h"
#include "tests/support/driver.h"
#include "tests/support/temp_folder.h"

namespace testkit {

/// Where no screen has a control: a tap there only dismisses what is in front.
constexpr engine::Vec2 kEmptyCorner{1270, 300};

/// For a lord whom the driver creates.
enum class Tutorial { Finished, Ahead };

/// Starts at the update screen of a fresh installation. The server is polled once a step, and a step waits in real
/// time for pending HTTP requests, so every run of a test is the same.
class GameDriver : public Driver {
public:
    /// Noon of 15 May 2024, UTC, on the calendars of both sides.
    static constexpr std::time_t kStartTime = 1'715'774'400;

    /// The driver fills in the folders, the log and, unless one is given, the account host.
    explicit GameDriver(morvex::Settings settings = {});
    ~GameDriver() override;

    // Short cuts

    /// Waits until the update screen has given way to the log-in scene.
    void startUp();
    /// Starts up and connects as a channel account, without the log-in screens. Doesn't wait for the reply.
    void connectAs(const std::string& account);
    /// Connects, and waits until the main scene has loaded and the first push has come. An account without a lord
    /// gets a new one of its own name first; `localserver::kVeteran` has a high-level lord.
    void logInAs(const std::string& account, Tutorial tutorial = Tutorial::Finished);
    /// Waits until the main scene has loaded and the first push has come.
    void waitForMainScene();
    /// Waits until the remembered request has its answer.
    void waitForReply();

    /// Ends the client as a closed window would, and starts a new one on the same data folder.
    void restartClient();
    /// Ends the server, or starts a new one on the same data folder.
    void stopServer();
    void startServer();
    /// From now on the account server offers this archive as an update.
    void offerPackage(const std::string& zip) const;

    // The two sides

    /// For scripting replies, cutting the connection, and reading requests and lords.
    localserver::GameServer& server() { return server_->game; }
    localserver::AccountServer& web() { return server_->web; }
    localserver::Accounts& accounts() { return server_->accounts; }
    const morvex::Client& client() const { return *client_; }
    const std::string& host() const { return serverOptions_.host; }
    /// Changes count from the next `restartClient`.
    morvex::Settings& settings() { return settings_; }
    /// Everything that the client has logged in all its runs.
    std::string log() const;
    /// How many times that line stands in the log.
    int timesLogged(const std::string& line) const;

protected:
    void beforeStep() override;

private:
    localserver::Millis now() const;

    TempFolder folder_;
    std::int64_t steps_ = 0;
    localserver::Options serverOptions_;
    morvex::Settings settings_;
    std::unique_ptr<localserver::LocalServer> server_;
    std::optional<morvex::Client> client_;
};

}  // namespace testkit
