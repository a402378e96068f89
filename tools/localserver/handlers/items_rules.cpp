/*
 * Prices the making of a product and opens gift packs, changing no lord: the caller spends and
 * grants.
 */
#include "localserver/handlers/items_rules.h"

#include <map>

#include "localserver/rules/refusal.h"
#include "rules/smithy.h"

namespace localserver {

int makingCost(const tables::Config& cfg, int productId) {
    if (const tables::EquipRow* piece = cfg.equip.find(productId)) return rules::equipMakingCost(piece->equipLevel);
    const tables::ItemRow* row = cfg.getItemCfg(productId);
    require(row, "CONFIGURE_ERROR");
    return row->price;
}

std::vector<tables::Award> openGiftPacks(const tables::PropRow& pack, int count, Dice& dice) {
    require(!pack.award.empty(), "CONFIGURE_ERROR");
    if (pack.type != tables::PropKind::kRandomGiftPack) {
        std::vector<tables::Award> all = pack.award;
        for (tables::Award& award : all) award.amount *= count;
        return all;
    }
    // Draws of the same entry are merged, and the map keeps the list's order. Five packs drawing
    // places 0, 2, 2, 0, 2 give entry 0 twice and entry 2 three times.
    std::map<int, int> drawn;  // by place in the pack's list
    for (int i = 0; i < count; ++i) drawn[dice.below(std::ssize(pack.award))] += 1;
    std::vector<tables::Award> gifts;
    for (const auto& [place, times] : drawn) gifts.push_back({pack.award[place].id, pack.award[place].amount * times});
    return gifts;
}

}  // namespace localserver
