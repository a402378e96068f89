// What the armory makes at each of its levels.
#pragma once

#include <vector>

namespace tables {
struct Config;
}

namespace rules {

/// The siege machines that an armory of that level makes: of each line the one that its highest level unlocks, in the
/// order in which the lines first appear.
std::vector<int> makeableMachines(const tables::Config& cfg, int armoryLevel);

/// The war merit that recycling a siege machine gives back: half of what making it took. The screens show it as it
/// is; the server pays its whole part.
constexpr double recycledMerit(int makingMerit) {
    return makingMerit / 2.0;
}

}  // namespace rules
