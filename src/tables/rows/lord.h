// The lord's own ladders (levels, posts, VIP) and his tasks.
#pragma once

#include "tables/row.h"

namespace tables {

/// What it takes to rise to this level from the one below.
struct ExpRow : Row {
    using Row::Row;
    int playerExp = readInt("playerExp");
    int generalExp = readInt("generalExp");
};

/// A post of the territory war.
struct PositionRow : Row {
    using Row::Row;
    std::string name = readText("name");
    int require = readInt("require");                // tokens
    std::vector<Award> award = readAwards("award");  // the daily salary
    int city = readInt("city");
    int shop = readInt("shop");
};

struct VipRow : Row {
    using Row::Row;
    int gold = readInt("gold");  // the paid total that reaches this level
    std::string des = readText("des");
    int buyMoney = readInt("buyMoney");
    int buyPhysical = readInt("buyPhysical");
    int multikillReset = readInt("multikillReset");
};

struct TaskRow : Row {
    using Row::Row;
    std::string name = readText("name");
    std::string desc = readText("desc");
    int icon = readInt("icon");
    int type = readInt("type");  // 1 main line, 2 daily
    int completeType = readInt("completeType");
    std::vector<int> var = readInts("var");
    std::vector<Award> award1 = readAwards("award1");
    std::vector<Award> award2 = readAwards("award2");
    std::vector<Award> award3 = readAwards("award3");
};

}  // namespace tables
