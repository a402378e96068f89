// The guild's numbers that its screens show and the server keeps: what its buildings hold and produce by their
// levels, what repairing them takes, how far its library researches, and the raids on other warehouses.
#pragma once

#include <cstdint>

namespace rules {

/// The hall, the warehouse, the library, the pavilion and the barracks, numbered from 1 in that order.
constexpr int kBuildings = 5;
constexpr int kTopBuildingLevel = 12;

constexpr int memberCap(int hallLevel) {
    return 2 * hallLevel + 6;
}
constexpr int fundsCap(int warehouseLevel) {
    return 2000 * warehouseLevel;
}
/// Of each of wood, iron and stone.
constexpr int materialCap(int warehouseLevel) {
    return 20000 * warehouseLevel;
}
/// Of each material, before the guild's bonuses.
constexpr int hourlyOutput(int warehouseLevel) {
    return 200 * warehouseLevel + 400;
}
/// Silver for each half hour that a general stands guard in the barracks.
constexpr int guardPayPerHalfHour(int barracksLevel) {
    return (barracksLevel + 1) * 200;
}

constexpr int kGuildSkills = 8;
constexpr int kTopGuildSkillLevel = 60;
/// The highest level to which the library lets the guild research a skill.
constexpr int researchCap(int libraryLevel) {
    return 5 * libraryLevel;
}

/// The materials that a building's repair and upgrade take beside funds.
struct BuildingUses {
    bool stone, wood, iron;
};
/// By the building's number, 1 to `kBuildings`.
constexpr BuildingUses usesOf(int building) {
    constexpr BuildingUses kUses[kBuildings] = {
        {true, true, true}, {true, true, true}, {true, true, false}, {false, true, true}, {true, false, true}};
    return kUses[building - 1];
}
/// What a building of that level holds when it is whole.
constexpr int topDurability(int level) {
    return 100 * level;
}
/// Each point of durability missing costs this much of each material that the building uses.
constexpr int kRepairCost = 30;

constexpr int kRaidsADay = 2;
/// Of six hours' output, the share that one won raid takes from a warehouse.
constexpr double kRaidShare = 0.06;

/// Raid targets below this id are the system's bands, fought against the computer; from it on, lords' guilds.
constexpr bool isBandWarehouse(std::int64_t robId) {
    return robId < 1'000'000;
}
constexpr int sixHoursOutput(int warehouseLevel) {
    return hourlyOutput(warehouseLevel) * 6;
}
/// Of each material, what one won raid takes from a warehouse of that level.
int raidTake(int warehouseLevel);

}  // namespace rules
