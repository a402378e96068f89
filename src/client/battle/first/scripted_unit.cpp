/*
 * Fills out the short rows of a scripted line-up into unit records, one per row and in the same
 * order.
 */
#include "client/battle/first/scripted_unit.h"

namespace morvex {

std::vector<MemberRecord> toRecords(const std::vector<ScriptedUnit>& rows) {
    std::vector<MemberRecord> records;
    for (const ScriptedUnit& row : rows) {
        // Units start unhurt: 3000 hit points go to both `hp` and `curHp`, while an attack of 1000
        // becomes both `phyAtk` and `magAtk`.
        const Attributes attributes{.hp = row.hp,
                                    .curHp = row.hp,
                                    .curMp = row.power,
                                    .phyAtk = row.attack,
                                    .magAtk = row.attack,
                                    .moveSpeed = 9,
                                    .atkSpeed = row.atkSpeed};
        // All share id 1, and side and place are left for the caller to set.
        records.push_back({.id = 1,
                           .cfgId = row.cfgId,
                           .icon = row.icon,
                           .name = row.name,
                           .level = 10,
                           .type = row.type,
                           .range = row.range,
                           .cast = row.cast,
                           .attr = attributes,
                           .skillData = row.skillData,
                           .position = row.position});
    }
    return records;
}

}  // namespace morvex
