#include "rules/guild.h"

#include <cmath>

namespace rules {

int raidTake(int warehouseLevel) {
    return static_cast<int>(std::lround(sixHoursOutput(warehouseLevel) * kRaidShare));
}

}  // namespace rules
