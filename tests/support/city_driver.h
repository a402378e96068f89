// A game driver for what happens in the city.
#pragma once

#include "client/game.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/views.h"
#include "tests/support/game_driver.h"

namespace testkit {

/// Starts in the city of a new lord, where hours pass and pushes come only when the test says so.
class CityDriver : public GameDriver {
public:
    static constexpr char kLord[] = "刘玄德";

    explicit CityDriver(morvex::Settings settings = {}) : GameDriver(std::move(settings)) {
        logInAs(kLord);
        server().setTimedPushes(false);
    }

    /// Changes the lord on the server, and waits for the push that tells the client.
    void push(const std::function<void(localserver::Context&)>& change = [](localserver::Context&) {}) {
        server().edit(kLord, change);
        const auto before = morvex::game().role;
        server().pushNow();
        waitUntil("the push", [&] { return morvex::game().role != before; });
    }
    void pushSky(localserver::Sky sky) {
        server().setSky(sky);
        push();
    }
    /// Changes the client's lord in place, with no level-up to announce, and redraws the city.
    void pretend(const std::function<void(morvex::Role&)>& change) {
        morvex::Game& game = morvex::game();
        change(*game.role);
        game.level = game.role->level;
        game.refreshCity();
    }

    void enterCityAgain() {
        morvex::scene().enterMainScene();
        waitUntil("the city", [] { return morvex::screens::shown().hud.get() != nullptr; });
        step();
    }

    /// Whether the gesture opens the screen of that class. Leaves only the city open.
    bool opens(const std::string& screen, const std::function<void()>& gesture);
    bool hasRedMark(const std::string& widget) const;
};

}  // namespace testkit
