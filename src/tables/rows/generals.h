// Generals, siege machines and the places where they are recruited and made.
#pragma once

#include "tables/row.h"

namespace tables {

/// A general's `type`. Attribute codes number agility and intellect the other way round.
enum GeneralType : int { kStrengthType = 1, kAgilityType = 2, kIntellectType = 3 };

/// What a general and a siege machine have in common.
struct UnitRow : Row {
    using Row::Row;
    std::string name = readText("name");
    std::string description = readText("description", "");
    int type = readInt("type");                  // a general's `GeneralType`; for a machine 1 attack, 2 defence, 3 both
    int icon = readInt("icon");                  // the model and the head picture
    int sort = readInt("sort");                  // lower stands further in front
    int att_distance = readInt("att_distance");  // in grid cells
    double atkSpeed = readNumber("atkSpeed", 2);  // seconds between two actions
    std::string cast = readText("cast", "0");     // the action order
    double hp = readNumber("hp", 0);
    double att = readNumber("att", 0);
    double armor = readNumber("armor", 0);
};

/// `hp`, `att` and `armor` are what he has before his three attributes are counted.
struct GeneralRow : UnitRow {
    using UnitRow::UnitRow;
    int star = readInt("star");
    int upItem = readInt("upItem");  // his soul prop
    double str = readNumber("str");
    double agi = readNumber("agi");
    double inte = readNumber("inte");
    double str_grow = readNumber("str_grow");
    double agi_grow = readNumber("agi_grow");
    double int_grow = readNumber("int_grow");
    std::array<int, 4> skills = readNumbered<4>("skill");  // the first is the super skill
    // What the collection book shows of a general not owned yet.
    double crit = readNumber("crit");
    double mag = readNumber("mag");
    double resistance = readNumber("resistance");
};

/// One level of a siege machine. The next level has the next id.
struct MaterialRow : UnitRow {
    using UnitRow::UnitRow;
    int figure = readInt("figure");
    int level = readInt("level");
    int feature = readInt("feature");               // the same in all levels of one machine
    std::string picture = readText("picture", "");  // the level's own; the model's head where there is none
    std::vector<int> skill = readIds("skill");
    int item1 = readInt("item1");  // the part it is made from
    int num1 = readInt("num1");
    int achievement = readInt("achievement");  // war merit to make it
};

struct ArmoryRow : Row {
    using Row::Row;
    int level = readInt("level");
    int achievement = readInt("achievement");  // war merit to rise from this level
    std::array<int, 6> materialIds = readNumbered<6>("materialId");
};

/// An entry of the recruit platform.
struct DianJiangTaiRow : Row {
    using Row::Row;
    int generalId = readInt("generalId");
    int attribution = readInt("attribution");  // 2: unique, one owner on a server
};

/// The equipment recommended for a general, weakest first.
struct RightEquipRow : Row {
    using Row::Row;
    /// By equipment part.
    std::array<std::vector<int>, 6> parts = {readIds("weapon"), readIds("cap"),      readIds("clothes"),
                                             readIds("shoes"),  readIds("ornament"), readIds("treasure")};
};

}  // namespace tables
