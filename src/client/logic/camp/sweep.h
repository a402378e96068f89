// Sweeping a stage and meeting a merchant by chance, from whichever screen offers it.
#pragma once

#include "engine/core/lifetime.h"

namespace protocol {
class SaoDangResponse;
}

namespace morvex {

/// Sends "SaoDang"; when tickets are missing, only after the player has agreed to buy them while `scope` lasts.
void requestSweep(int campId, int count, const engine::Lifetime& scope);

/// Takes the lord from the reply, offers the chance shops and lists the rewards over that offer.
void showSweep(const protocol::SaoDangResponse& reply, int campId);

/// One pane for each merchant who was met. Only one of them can be visited.
void shopOpen(bool shop2Open, bool shop3Open);

}  // namespace morvex
