// What the daily tasks pay that depends on the lord.
#pragma once

#include <cstdint>

#include "tables/lists.h"

namespace rules {

/// The kind (`completeType`) of the daily task that gives sweep tickets by the VIP level where its row names no second
/// reward.
constexpr int kDailyTicketsTask = 17;
/// The sweep tickets that the daily ticket task gives at that VIP level.
tables::Award dailyTicketsOf(std::int64_t vip);

}  // namespace rules
