// The lord levels at which the places of the game open: the client tells the lord what he lacks, the server refuses.
#pragma once

namespace rules {

/// The arena's ranking, and the arena's building in the city.
constexpr int kArenaLevel = 10;
constexpr int kShopLevel = 15;
constexpr int kWorldMapLevel = 20;
constexpr int kGuildLevel = 25;
/// The arena's ten-kill gauntlet.
constexpr int kGauntletLevel = 30;
/// The unique famous generals: their gifts and the fights for them.
constexpr int kUniqueGeneralsLevel = 35;
/// The arena's challenge rings, to set one up or to attack one.
constexpr int kRingLevel = 40;

}  // namespace rules
