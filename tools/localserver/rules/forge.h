// The rules of the generals screen, the armory and the smithy that more than one request follows.
#pragma once

#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

/// The books that raise a skill slot (1 to 4) from a base level, and the highest base level a general of that level
/// may give it.
struct SkillStep {
    int book = 0;
    int books = 0;
    int cap = 0;
};
SkillStep skillStepOf(int slot, int baseLevel, int generalLevel);

/// The siege machines that an armory of that level makes: of each line the one that its highest level unlocks, in the
/// order in which the lines first appear.
std::vector<int> makeableMachines(const tables::Config& cfg, int armoryLevel);

/// His machines of that kind that guard no city.
std::vector<int> freeMachines(const Lord& lord, int cfgId);

/// What composing a kit costs in silver, by the product's level.
int kitComposeCost(int productLevel);

}  // namespace localserver
