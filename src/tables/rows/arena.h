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
    // The opponent that this kill count brings down, at the gauntlet runner's level plus `levelAdd` (at least 1).
    std::string name = readText("name");
    int figure = readInt("figure");
    int levelAdd = readInt("levelAdd", 0);
    int star = readInt("star", 1);
    std::vector<int> team = readInts("team");  // general ids, front to back
    /// The box that opens at this kill count; empty where there is none.
    std::vector<Award> box = readAwards("box");
};

}  // namespace tables
