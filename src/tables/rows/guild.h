// The guild's buildings, library and shrine, and the cities of the territory war.
#pragma once

#include "tables/row.h"

namespace tables {

struct CityRow : Row {
    using Row::Row;
    int areaId = readInt("areaId");
    std::string areaName = readText("areaName");
    std::string cityName = readText("cityName");
    int cityClass = readInt("cityClass");        // 1 county, 2 commandery, 3 state city
    int cityLocation = readInt("cityLocation");  // its slot on the area map
    int hierarchy = readInt("hierarchy", 0);     // the city that a county belongs to
    int type = readInt("type", 0);               // the id of a county's produce
    std::vector<Award> adware = readAwards("adware");
    std::vector<std::vector<int>> battleList = readLists("battleList");  // the armies of each building
    std::vector<int> extraArmy = readInts("extraArmy");                  // the helper army of each building
};

/// The cost of a building's level, keyed by (building - 1) * 12 + level.
struct GangRow : Row {
    using Row::Row;
    int fund = readInt("fund");
    int stone = readInt("stone");
    int wood = readInt("wood");
    int iron = readInt("iron");
};

/// A level of the library's skills.
struct GangSkillRow : Row {
    using Row::Row;
    double att = readNumber("att");
    double mag = readNumber("mag");
    double attBlood = readNumber("attBlood");
    double magBlood = readNumber("magBlood");
    double igArmor = readNumber("igArmor");
    double igResistance = readNumber("igResistance");
    double skillDegree = readNumber("skillDegree");
    double treatment = readNumber("treatment");
    double materialAtt = readNumber("materialAtt", 0);
    double materialHp = readNumber("materialHp", 0);
    double materialArmor = readNumber("materialArmor", 0);
    int bangContribution = readInt("bangContribution");
    int money = readInt("money");
    int bangMoney = readInt("bangMoney");
};

/// A level of the shrine.
struct AngelRow : Row {
    using Row::Row;
    double str = readNumber("str");
    double inte = readNumber("inte");
    double agi = readNumber("agi");
    double expAdd = readNumber("expAdd");
    double monyAdd = readNumber("monyAdd");
    double gangmaterialsAdd = readNumber("gangmaterialsAdd");
    int exp = readInt("exp");
};

}  // namespace tables
