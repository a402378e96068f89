// The ways into the city's buildings. Each opens its screen, or tells the lord what he still lacks.
#pragma once

#include "rules/gates.h"

namespace morvex::gates {

/// The lord levels at which they open.
using rules::kArenaLevel;
using rules::kGuildLevel;
using rules::kShopLevel;
using rules::kWorldMapLevel;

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
