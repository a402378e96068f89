// Stages, the armies that hold them and what they drop.
#pragma once

#include "tables/row.h"

namespace tables {

struct CampRow : Row {
    using Row::Row;
    int mapId = readInt("mapId");  // 1000 + the chapter
    std::string mapName = readText("mapName");
    std::string battleName = readText("battleName");
    std::string description = readText("description", "");
    int battleType = readInt("battleType");  // 1 is the main line
    int head = readInt("head", 0);
    int requireBattle = readInt("requireBattle", 0);
    int openLevel = readInt("openLevel", 1);
    int energy = readInt("energy");                          // the stamina it costs and the lord experience it gives
    std::vector<int> battleList = readIds("battleList");     // the army of each round
    std::vector<int> battleList1 = readInts("battleList1");  // the armies that the map editor offers
    std::vector<int> battleList2 = readInts("battleList2");
};

/// The fixed sweep rewards of a chapter.
struct CampExpRow : Row {
    using Row::Row;
    std::vector<Award> award1 = readAwards("award1");  // main-line stages
    std::vector<Award> award2 = readAwards("award2");  // the others
};

struct ArmyRow : Row {
    using Row::Row;
    std::string name = readText("name");
    int figure = readInt("figure");
    int count = readInt("count");  // members besides the boss
    /// Each member's monster id, followed by whatever the server keeps with it.
    std::vector<std::vector<int>> npcIds = readLists("npcIds");
    std::vector<int> bossId = readInts("bossId");
    int attributeChest = readInt("attributeChest", 0);
};

/// What beating an army pays.
struct AttributeChestRow : Row {
    using Row::Row;
    int moneyVar1 = readInt("moneyVar1");
    int petExpVar1 = readInt("petExpVar1");  // general experience
};

/// One outcome of a drop group.
struct ItemChestRow : Row {
    using Row::Row;
    int itemAwardId = readInt("itemAwardId");  // the group
    int type = readInt("type");
    int itemId = readInt("itemId");  // 0 drops nothing
    int amount = readInt("amount");
    double rate = readNumber("rate");
};

}  // namespace tables
