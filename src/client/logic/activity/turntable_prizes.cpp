/*
 * Turns prize data into what the player sees, without keeping any state. slotPrizeOf parses a
 * slot's text and takes the first case that fits, so the order of its checks matters. prizeNotice
 * words the prize that was won, from its id and count. Both use the same id range to tell generals
 * from other prizes.
 */
#include "client/logic/activity/turntable_prizes.h"

#include <fmt/format.h>

#include <array>

#include "client/icons/box.h"
#include "client/lookups.h"
#include "client/model/role.h"
#include "rules/generals.h"
#include "tables/ids.h"
#include "tables/lists.h"

namespace morvex {
namespace {

struct RandomPrize {
    int id;
    int quality;
    const char* label;
};
constexpr std::array kRandomPrizes = {
    RandomPrize{tables::kRandomSkillBook, 2, "随机技能书"}, RandomPrize{tables::kRandomGeneral, 5, "随机武将"},
    RandomPrize{tables::kRandomBlueEquipment, 3, "随机蓝装"}, RandomPrize{tables::kRandomSoul, 4, "随机将魂"}};
constexpr std::array kCurrencyNames = {"银两", "元宝", "战功", "经验", "体力", "帮贡", "积分"};

bool isGeneral(int id) {
    return id > 1000 && id < 2000;
}

std::string nameOf(int id) {
    // Currency ids count from 1 and the array from 0: id 1 gives the first name, id 7 the last,
    // and 0 or 8 goes to the item lookup.
    if (id >= 1 && id <= std::ssize(kCurrencyNames)) return kCurrencyNames[id - 1];
    return utils::getItemName(id);
}

}  // namespace

std::optional<SlotPrize> slotPrizeOf(std::string_view text) {
    const auto lists = tables::parseLists(text);
    if (!lists || lists->size() != 1 || lists->front().empty() || lists->front().size() > 2) return std::nullopt;
    const std::vector<int>& numbers = lists->front();
    const int id = numbers[0];
    if (numbers.size() == 1 && id == 0) return SlotPrize{.itemId = tables::kIngots, .quality = 5, .label = "奖池大奖"};
    // The random prizes' ids lie inside the range that isGeneral accepts, so they must be matched
    // before it.
    if (numbers.size() == 1) {
        for (const RandomPrize& prize : kRandomPrizes) {
            if (prize.id == id)
                return SlotPrize{
                    .picture = fmt::format("icon/activity/{}.png", id), .quality = prize.quality, .label = prize.label};
        }
    }
    const int count = numbers.size() == 2 ? numbers[1] : 1;
    if (isGeneral(id)) return SlotPrize{.itemId = id, .quality = count, .stars = count};
    const int quality = tables::isCurrency(id) ? 1 : box::getMoneyIcon(id).grade;
    return SlotPrize{.itemId = id, .quality = quality, .label = fmt::format("×{}", count)};
}

int fragmentsForStars(int stars) {
    return rules::soulsForHeldGeneral(stars);
}

std::string prizeNotice(const Role& before, int cfgId, std::int64_t count) {
    if (cfgId == 0) return "获得奖池大奖";
    if (!isGeneral(cfgId)) return fmt::format("获得{}×{}", nameOf(cfgId), count);
    const General* held = before.findGeneralByCfgId(cfgId);
    if (!held) return "";
    const std::string name = nameOf(cfgId);
    // The count is the stars won: with 3 held, 4 raises the general to 4 stars, while 3 or fewer
    // becomes fragments.
    if (count > held->star) return fmt::format("武将{}升为{}星", name, count);
    return fmt::format("获得{}碎片×{}", name, fragmentsForStars(tables::clampedInt(count)));
}

}  // namespace morvex
