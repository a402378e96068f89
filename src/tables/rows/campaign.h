// Stages, the armies that hold them and what they drop.
#pragma once

#include "tables/row.h"

namespace tables {

/// A stage's `battleType`.
enum StageType : int { kMainStage = 1, kSideStage = 2, kEliteStage = 3, kTreasureStage = 4, kHeroStage = 5 };

/// The best rating of a stage, which opens it for sweeping.
constexpr int kStageStars = 3;

constexpr int mapIdOf(int chapter) {
    return 1000 + chapter;
}

struct CampRow : Row {
    using Row::Row;
    int mapId = readInt("mapId");  // 1000 + the chapter
    std::string mapName = readText("mapName");
    std::string battleName = readText("battleName");
    std::string description = readText("description", "");
    int battleType = readInt("battleType");  // a `StageType`
    int head = readInt("head", 0);
    int requireBattle = readInt("requireBattle", 0);
    int openLevel = readInt("openLevel", 1);
    int energy = readInt("energy");                          // the stamina it costs and the lord experience it gives
    std::vector<int> battleList = readIds("battleList");     // the army of each round
    std::vector<int> battleList1 = readInts("battleList1");  // the armies that the map editor offers
    std::vector<int> battleList2 = readInts("battleList2");
    int battlefield = readInt("battlefield", 0);               // 0 to 8; the server picks the battle's id by it
    std::vector<Award> firstAward = readAwards("firstAward");  // for the first victory

    int chapter() const { return mapId % 1000; }
    bool isMainLine() const { return battleType == kMainStage; }
    /// How often it may be fought in a day, and so the length of a repeated sweep.
    int dailyFights() const {
        switch (battleType) {
            case kEliteStage: return 3;
            case kTreasureStage: return 2;
            case kHeroStage: return 1;
            default: return 10;
        }
    }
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
    /// Each member's monster id, followed by its level; the same for the boss.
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
