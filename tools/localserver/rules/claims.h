// What requests state and the server never takes on trust: counts, prices, and the loot that a fight claims.
// Every handler checks such fields here, so that one rule holds for all of them.
#pragma once

#include <cstdint>

#include "localserver/rules/units.h"

namespace localserver {

using Items = google::protobuf::RepeatedPtrField<protocol::ItemData>;

/// A count that a request states, from 1 to `most`; anything else is refused with NUM_WRONG.
int statedCount(std::int64_t stated, int most);

/// The server's own price of `count` goods at `unitPrice` each. Whatever price a request names is never read; a total
/// beyond what a purse can hold is refused with NUM_WRONG.
tables::Award priceOf(tables::Award unitPrice, int count);

/// What a defender may leave behind when he falls, by his monster row.
std::vector<const tables::ItemChestRow*> dropsOf(const tables::Config& cfg, const protocol::BattleMemberData& monster);

/// The chests that a fight's result claims, as the tables have them: each defender leaves at most one, and only of his
/// own drops. A claimed chest that no defender could have left is not given; amounts are the table's.
Items claimedLoot(const tables::Config& cfg, const LineUp& defenders, const Items& claimed);

/// The members that a round's report leaves standing, as the server knows them: hit points and power as reported but
/// never above their own, the fallen and strangers left behind. Refuses a report in which nobody stands.
LineUp survivorsOf(const LineUp& team, const LineUp& reported);

}  // namespace localserver
