// The campaign as its sources in campaign/ tell it, and the two things that are made of it.
#pragma once

#include <nlohmann/json.hpp>

#include "respack/core/generator.h"

namespace respack {

struct Stage {
    int id = 0;
    int type = 1;
    int prerequisite = 0;
    /// How far along its chapter it lies, 0 to 1.
    double progress = 0;
    std::string name;
    /// A general, or a common soldier who goes by `bossName`.
    int boss = 0;
    std::string bossName;
    int battlefield = 0;
    std::string description;

    bool hasGeneral() const { return bossName.empty(); }
};

struct Chapter {
    int number = 0;
    Json source;
    /// The main line, then one stage of each other type.
    std::vector<Stage> stages;
    int mainStages = 0;

    int mapId() const { return 1000 + number; }
};

void writeTables(Workshop& workshop, const std::vector<Chapter>& chapters);
/// The chapter's painted map and its layout.
void writePage(Workshop& workshop, const Chapter& chapter);

}  // namespace respack
