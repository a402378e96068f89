// What fights are made of: skills, buffs, halos, monsters and the measures of models.
#pragma once

#include "tables/row.h"

namespace tables {

struct SkillRow : Row {
    using Row::Row;
    std::string name = readText("name");
    std::string description = readText("description", "");
    int icon = readInt("icon", 0);  // "icon/skill/<icon>.png"
    bool isActive = readFlag("isActive", true);
};

struct BuffRow : Row {
    using Row::Row;
    std::string name = readText("name");
};

struct HaloRow : Row {
    using Row::Row;
    std::string name = readText("name");
};

struct HeightRow : Row {
    using Row::Row;
    double height = readNumber("height");
};

struct MonsterRow : Row {
    using Row::Row;
    std::string name = readText("name");
};

}  // namespace tables
