// Making the world's other lords and guilds from the server's seed.
#pragma once

#include "localserver/options.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

struct SocietySize {
    int lords = 300;
    int guilds = 24;
};

/// Adds the lords whom the server plays to the world, with rosters and defence teams, and founds the guilds, the
/// ladder and the holdings of the cities. One seed and one set of tables always make the same world.
void makeSociety(const tables::Config& cfg, World& world, std::uint32_t seed, Millis now, SocietySize size = {});

class Dice;

/// Sets up a challenge ring of the lord's with a stake and a count that he might choose.
void setUpRingOf(World& world, Dice& dice, const Lord& owner, Millis now);

}  // namespace localserver
