// The ways a test goes straight to each screen of the game: by the registry, as a HUD button or a notice would, and
// by the taps that lead to the screens it does not open (the guild's buildings, the war's cities, the dialogs that
// screens open over themselves).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tables/ids.h"
#include "tests/support/game_driver.h"

namespace testkit {

struct ScreenOpening {
    std::string name;
    /// The class of the screen, tab or dialog that it shows.
    std::string screen;
    std::function<void()> open;
    /// Whether a lord of any level, in a guild or not, can go there; the others are the veteran's.
    bool anyLord = false;
};

/// Gives the account's lord the stamina to fight and opens an event of that kind on his map; its id.
int openEvent(GameDriver& driver, const std::string& account, tables::EventType type);

/// The event whose screen an opening shows, for the openings of the random events.
using EventSource = std::function<int(tables::EventType)>;

/// Every opening but the war's, each from the bare city of the veteran or, where it says so, of any lord.
std::vector<ScreenOpening> screenOpenings(GameDriver& driver, EventSource eventOf);

/// From the city to a city of the area 2002 by the world map, and its attack's picker unless `attack` is false.
void openWarCity(GameDriver& driver, const std::string& slot, bool attack = true);

/// The openings that go by the world map, which makes the city anew when it closes.
std::vector<ScreenOpening> warOpenings(GameDriver& driver);

}  // namespace testkit
