// The new player's road, tap by tap: log-in, story, first battle and role creation.
#pragma once

#include "tests/support/game_driver.h"

namespace testkit {

/// From the update screen through the log-in box of channel "qj" to the server list.
void logInByTaps(GameDriver& driver, const std::string& account);
/// From the server list of an account without a lord until the first battle has begun.
void enterAndReadStory(GameDriver& driver);
/// Hurries every speech on and taps the generals' heads, until role creation is shown.
void playFirstBattle(GameDriver& driver);
/// Names the lord, and waits until the main scene has loaded.
void createLord(GameDriver& driver, const std::string& name);

/// All of that, from a fresh data folder.
void playNewPlayerRoad(GameDriver& driver, const std::string& account, const std::string& lordName);

}  // namespace testkit
