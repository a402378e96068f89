/*
 * Answers small questions from the tables, the role and the calendar, and changes nothing in them.
 * Names go through `nameOf`, which logs a missing row. Both `getExpPrencent` overloads share
 * `percentOfNextLevel` and differ only in the column that they read.
 */
#include "client/lookups.h"

#include <algorithm>
#include <array>

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/text/formats.h"
#include "engine/director.h"

namespace morvex::utils {
namespace {

template <class Row>
std::string nameOf(const Row* row, int id) {
    if (!row) cclog("item %d has no row", id);
    return row ? row->name : "";
}

// The row of the next level holds the experience needed: at level 5 with 30 points, and 120 in row
// 6, the result is 25. A missing row or a need of 0 gives 100, which also avoids dividing by zero.
// The result is not capped, so 150 of 120 gives 125.
double percentOfNextLevel(int level, std::int64_t exp, int tables::ExpRow::*need) {
    const tables::ExpRow* next = level < tables::kTopLevel ? cfg().exp.find(level + 1) : nullptr;
    return next && next->*need > 0 ? 100.0 * static_cast<double>(exp) / next->*need : 100;
}

}  // namespace

std::string getItemName(std::int64_t wideId) {
    // Plain narrowing could turn a very large id into a small one that names a currency.
    const int id = tables::clampedInt(wideId);
    static constexpr std::array kCurrencies = {"银两", "元宝", "战功", "经验", "体力", "帮贡", "积分"};
    // Ids count from 1 and the array from 0, so id 2 reads index 1.
    if (id >= 1 && id <= std::ssize(kCurrencies)) return kCurrencies[id - 1];
    if (tables::isUnit(id)) return nameOf(cfg().general.find(id), id);
    if (tables::itemTypeOf(id) != tables::ItemType::kNone) return nameOf(cfg().getItemCfg(id), id);
    return "";
}

std::int64_t getGeneralId(const General* general) {
    return general ? general->id : 0;
}

// Gives 0 while there is no role. Each copy of a general counts separately.
int getMaterialCount(int cfgId) {
    return game().role ? static_cast<int>(std::ranges::count(game().role->generals, cfgId, &General::cfgGeneralId)) : 0;
}

double getExpPrencent(const General& general) {
    return percentOfNextLevel(general.level, general.exp, &tables::ExpRow::generalExp);
}

double getExpPrencent(const Role& role) {
    return percentOfNextLevel(role.level, role.exp, &tables::ExpRow::playerExp);
}

bool isNight() {
    return isNightPeriod(game().period);
}

int getDayCountInMonth() {
    return getDayCountInMonth(engine::director().calendarTime());
}

}  // namespace morvex::utils
