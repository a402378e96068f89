// A test as the player of a fight that a screen starts: the team picked, every super skill used, the card dismissed.
#pragma once

#include <functional>

#include "tests/support/driver.h"

namespace testkit {

/// Taps the first `count` cards of the open team picker that take taps.
void pickGenerals(Driver& driver, std::size_t count);
/// Plays on, with every super skill as soon as it is ready, until `done` holds; fails after `seconds` of game time.
void playFight(Driver& driver, const std::function<bool()>& done, double seconds = 300);
/// Plays until the result card shows, and a moment more.
void fightToTheEnd(Driver& driver);
/// Waits until the card takes taps, and taps it away with the fight.
void dismissResult(Driver& driver);

}  // namespace testkit
