// The ways into the city's buildings. Each opens its screen, or tells the lord what he still lacks.
#pragma once

namespace morvex::gates {

/// The lord levels at which they open.
constexpr int kArenaLevel = 10;
constexpr int kShopLevel = 15;
constexpr int kWorldMapLevel = 20;
constexpr int kGuildLevel = 25;

void enterTasks();
void enterCampaign();
void enterWorldMap();
void enterRecruiting();
void enterSmithy();
void enterShop();
void enterMysteryShop();
void enterArena();
void enterGuild();

}  // namespace morvex::gates
