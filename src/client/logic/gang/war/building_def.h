// Who defends one building of a city: the county's dialog and the guild city's, with the beaten share greyed.
#pragma once

#include "client/model/team.h"
#include "client/widgets/dialog.h"

namespace morvex {

/// A county's building: the army of the tables while nobody holds it, else its lord's team.
struct BuildingDefOptions {
    /// The county's armies, one list per building, while nobody holds it.
    const std::vector<std::vector<int>>* npcList = nullptr;
    int buildId = 1;
    Team generalList;
    std::string masterName;
    int masterLevel = 0;
    std::string gangName = "无";
};

class BuildingDef : public Dialog {
public:
    explicit BuildingDef(const BuildingDefOptions& options);
};

/// One row of a guild city's building: its helper army (no master) or a member's garrisoned team.
struct DefenderGroup {
    std::string masterName;
    int helperArmy = 0;
    Team team;
};

struct GangBuildingDefOptions {
    /// The armies of the building while nobody holds the city.
    std::vector<int> npcList;
    std::vector<DefenderGroup> gangDefList;
    int type = 1;
    double percent = 1;
};

class GangBuildingDef : public Dialog {
public:
    explicit GangBuildingDef(const GangBuildingDefOptions& options);
};

/// How many of the rows are beaten, counted from the first: n × (1 − percent), rounded down once the floating error
/// of the strength is taken out.
int beatenRows(int rows, double percent);
/// Row k, counted from 1, is beaten when k is at most the beaten count.
bool isBeatenRow(int row, int rows, double percent);

/// The cards of an army at `x` from 0, `pitch` apart: its members, then its boss over the last of them.
void addArmyCards(engine::Node& row, int armyId, double x, double pitch, bool greyed);
/// The cards of a stored team; entries of other kinds have none.
void addTeamCards(engine::Node& row, const Team& team, double x, double pitch, bool greyed);

}  // namespace morvex
