/*
 * Nothing from a request passes through unchanged here: a number is checked against its range or
 * the sum is worked out anew, and a list from the client merely selects among the server's own
 * rows and units. Failed checks go through `require`.
 */
#include "localserver/rules/claims.h"

#include <limits>

#include "localserver/rules/refusal.h"

namespace localserver {

// The range is tested in 64 bits before the cast, so a huge number cannot wrap into a valid one.
int statedCount(std::int64_t stated, int most) {
    require(stated >= 1 && stated <= most, "NUM_WRONG");
    return static_cast<int>(stated);
}

tables::Award priceOf(tables::Award unitPrice, int count) {
    require(count >= 0 && unitPrice.amount >= 0, "NUM_WRONG");
    // Two ints multiplied in 64 bits cannot overflow: 50000 times 50000 gives 2500000000, which
    // the next line refuses.
    const std::int64_t total = std::int64_t{unitPrice.amount} * count;
    require(total <= std::numeric_limits<int>::max(), "NUM_WRONG");
    return {unitPrice.id, static_cast<int>(total)};
}

std::vector<const tables::ItemChestRow*> dropsOf(const tables::Config& cfg, const protocol::BattleMemberData& monster) {
    const tables::MonsterRow* row = cfg.monster.find(monster.cfgid());
    return row ? cfg.getItemChestList(row->itemChest) : std::vector<const tables::ItemChestRow*>{};
}

// Claimed ids are used up as they match, so a chest claimed twice needs two defenders who drop it.
Items claimedLoot(const tables::Config& cfg, const LineUp& defenders, const Items& claimed) {
    std::vector<int> unmatched;
    for (const protocol::ItemData& chest : claimed) unmatched.push_back(chest.cfgid());
    Items loot;
    for (const protocol::BattleMemberData& monster : defenders) {
        for (const tables::ItemChestRow* drop : dropsOf(cfg, monster)) {
            const auto chest = std::ranges::find(unmatched, drop->itemId);
            if (drop->itemId <= 0 || chest == unmatched.end()) continue;
            protocol::ItemData& item = *loot.Add();
            item.set_type(drop->type);
            item.set_cfgid(drop->itemId);
            item.set_amount(drop->amount);
            unmatched.erase(chest);
            break;
        }
    }
    return loot;
}

LineUp survivorsOf(const LineUp& team, const LineUp& reported) {
    constexpr double kFullPower = 1200;
    LineUp survivors;
    for (const protocol::BattleMemberData& member : team) {
        const auto report = std::ranges::find(reported, member.id(), &protocol::BattleMemberData::id);
        if (report == reported.end() || !(report->attributedata().curhp() > 0)) continue;
        // The server's own member is copied, and just hit points and power are then taken from the
        // report.
        protocol::AttributeData& state = *(*survivors.Add() = member).mutable_attributedata();
        state.set_curhp(std::min(report->attributedata().curhp(), state.hp()));
        state.set_curmp(std::min(std::max(0.0, report->attributedata().curmp()), kFullPower));
    }
    require(!survivors.empty(), "REQUEST_PARAM_INVALID");
    return survivors;
}

}  // namespace localserver
