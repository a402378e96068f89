// What the daily tasks pay that depends on the lord.
#pragma once

#include <cstdint>

#include "tables/lists.h"

namespace rules {

/// The sweep tickets that the daily ticket task gives at that VIP level.
tables::Award dailyTicketsOf(std::int64_t vip);

}  // namespace rules
