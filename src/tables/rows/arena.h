// The arena's rewards.
#pragma once

#include "tables/row.h"

namespace tables {

/// The rewards for a kill count of the ten-kill gauntlet.
struct MultiKillRow : Row {
    using Row::Row;
    std::vector<Award> award1 = readAwards("award1");
    std::vector<Award> award2 = readAwards("award2");
    std::vector<Award> award3 = readAwards("award3");
};

}  // namespace tables
