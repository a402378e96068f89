// What the server is told of a fight.
#pragma once

namespace morvex {

class Battle;

/// Sends the message of the fight's kind, with the units as they are now. A number that is no kind sends nothing.
void sendResultMessage(const Battle& battle);

}  // namespace morvex
