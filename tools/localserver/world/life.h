// The world on the server's clock: it is made at the start, and then its lords talk, apply to guilds, challenge
// ranks and declare war on cities at a modest pace.
#pragma once

#include "localserver/game/context.h"

namespace localserver {

/// One step of the world's life lasts this long.
constexpr Millis kLifeStep = 15 * kSecond;

/// Makes the world's lords and guilds when it has none, and, while `living`, runs its life up to the realm's time.
/// Saves what it changes.
void keepWorld(Realm& realm, bool living);

/// Runs every step of the world's life that is due by `now`; after a long pause, only those of the last day.
void liveUntil(const tables::Config& cfg, World& world, Millis now, Millis utcOffset);

}  // namespace localserver
