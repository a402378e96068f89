// The unique famous generals' numbers as the screen shows them: favour levels and bars, and who may fight for whom.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rules/unique_generals.h"

namespace morvex::unique {

using rules::kFavourToFight;
using rules::kFightStamina;

struct FavourLevel {
    int from;
    const char* bar;
    const char* label;
};
/// From the second level on a general may be challenged or persuaded.
constexpr std::array<FavourLevel, 4> kFavourLevels = {{
    {0, "icon/element/power.png", "冷淡"},
    {kFavourToFight, "icon/element/agile.png", "友善"},
    {240, "icon/element/magic.png", "信赖"},
    {340, "icon/element/yellow.png", "崇拜"},
}};

/// How far the bar of a level is filled, 0 to 100: each level's bar covers the hundred points from its start.
double barPercent(const FavourLevel& level, int favour);

/// What the action button of the info dialog does, in the order of its checks.
enum class Action { NeedFavour, NeedStamina, OwnMaster, Persuade, Challenge };
Action actionFor(int favour, std::int64_t stamina, std::int64_t masterRoleId, std::int64_t lordId);
/// "游说" for a general whom a lord holds, else "挑战".
std::string actionLabel(std::int64_t masterRoleId);

}  // namespace morvex::unique
