// What the lords whom the server plays say in the chat. Each says only what is so of himself, his guild and the world
// at that moment: a guard that he says he posted stands in the barracks, a city that he says his guild has challenged
// is challenged. A line that either channel has shown lately is not said again.
#pragma once

#include "localserver/options.h"
#include "localserver/rules/dice.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

/// One step of the talk: now and then a line of a lord in the game in the world channel, and in each guild that has
/// a player, now and then a line of one of his mates there.
void talk(const tables::Config& cfg, World& world, Dice& dice, Millis now, Millis utcOffset);

/// A lord's word in the world channel (or his guild's) on what he has just done; dropped when it was said lately.
void tell(World& world, const Lord& speaker, const std::string& line, int gangId = 0);

}  // namespace localserver
