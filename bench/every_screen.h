// Every screen of the game, opened for the veteran as the benchmarks open them: with the longest lists that a lord can
// have where those cost the most, and otherwise with the local server's own replies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "proto/envelope.pb.h"

namespace engine {
class DrawList;
}

namespace testkit {
class GameDriver;
}

namespace bench {

struct Opening {
    std::string name;
    /// Opens the screen, or its tab, and returns what closes it again.
    std::function<engine::Node&()> open;
    /// The replies that fill it, handed over as the connection would.
    std::function<void()> answer = [] {};
    /// What must stand before it opens, outside the measured time; closed after it.
    std::function<engine::Node*()> prepare = [] { return nullptr; };
    /// The local server's replies to what it asks on opening, as they came when it was first opened.
    std::vector<protocol::ClientMessage> replies;
    std::function<void(engine::Node&)> shut = [](engine::Node& screen) { screen.close(); };
};

/// The screens of the log-in scene, and once the veteran has logged in, those of the game, whose replies it learns
/// from the local server by opening each once.
class EveryScreen {
public:
    /// Waits for the log-in scene.
    explicit EveryScreen(testkit::GameDriver& driver);
    ~EveryScreen();

    /// Logs in as the veteran and learns the replies of the city's and the world map's screens.
    void logIn();

    /// Opens, answers, draws into `list` and closes one screen. Returns the milliseconds of the call that opens it and
    /// of the answer and the draw, without the wait for the answer. `drawn` sees the list before it is cleared.
    double openOnce(Opening& opening, engine::DrawList& list, const std::function<void()>& drawn = {});

    /// Those of the log-in scene, of the city, and of the world map, where `enterWorld` leads and `leaveWorld` leads
    /// back.
    std::vector<Opening>& login() { return login_; }
    std::vector<Opening>& city() { return city_; }
    std::vector<Opening>& world() { return world_; }
    void enterWorld();
    void leaveWorld();

private:
    Opening guildTab(std::string name, int tab, std::shared_ptr<const protocol::ClientMessage> guild);
    /// Hands a screen of the city the replies that were learned for it, as its opening got them.
    void answerAsLearned(const std::string& name);
    void learn(std::vector<Opening>& openings);
    void shut(Opening& opening, engine::Node& screen, engine::Node* under);

    testkit::GameDriver& driver_;
    std::vector<Opening> login_;
    std::vector<Opening> city_;
    std::vector<Opening> world_;
    /// While a screen is learned, the replies that it gets; otherwise null, and the learned types go unanswered.
    std::vector<protocol::ClientMessage>* heard_ = nullptr;
    std::vector<std::string> learnedTypes_;
};

}  // namespace bench
