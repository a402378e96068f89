/*
 * Answers questions about the current lord's bag by searching its items afresh on each call, so
 * nothing here needs updating when the lord is replaced.
 */
#include "client/logic/bag/bag.h"

#include <algorithm>
#include <limits>

#include "client/base/cfg.h"
#include "client/game.h"

namespace morvex::bag {

// Returns a copy, which stays valid when the bag changes. If several entries share the id, the
// first one counts.
std::optional<Item> findItem(int cfgId) {
    if (!game().role) return std::nullopt;
    const std::vector<Item>& items = game().role->bag.items;
    const auto found = std::ranges::find(items, cfgId, &Item::cfgId);
    return found == items.end() ? std::nullopt : std::optional(*found);
}

std::int64_t getItemCount(int cfgId) {
    return findItem(cfgId).value_or(Item{}).amount;
}

std::vector<Item> getAllEquip() {
    return game().role ? game().role->bag.equipment() : std::vector<Item>{};
}

// The scarcest material decides: 7 held at 2 each allow 3, 5 held at 5 each allow 1, so the answer
// is 1. Unused places are skipped, and the check of the first place ensures that at least one
// lowers the starting maximum.
std::int64_t getComposeCount(int productId) {
    const tables::EquipMakeRow* recipe = cfg().getEquipMake(productId);
    if (!recipe || recipe->items[0] <= 0 || recipe->nums[0] <= 0) return 0;
    std::int64_t count = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < recipe->items.size(); ++i) {
        const bool isUsed = recipe->items[i] > 0 && recipe->nums[i] > 0;
        if (isUsed) count = std::min(count, getItemCount(recipe->items[i]) / recipe->nums[i]);
    }
    return count;
}

}  // namespace morvex::bag
