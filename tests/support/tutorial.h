// A player who does only what the tutorial asks of him.
#pragma once

#include "tests/support/game_driver.h"

namespace testkit {

/// Taps where the guide points, and taps away its tips, notices and result cards, until the condition holds.
/// `onStep` is told the id of each step that he is about to obey.
void followGuideUntil(GameDriver& driver, const std::string& what, const std::function<bool()>& condition,
                      const std::function<void(int stepId)>& onStep = {});

/// From a fresh data folder to the end of the tutorial.
void playTutorial(GameDriver& driver, const std::string& account, const std::function<void(int stepId)>& onStep = {});

}  // namespace testkit
