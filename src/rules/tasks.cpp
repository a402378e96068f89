/*
 * Turns a VIP level into sweep tickets: level 0 gives 10, level 3 gives 40.
 */
#include "rules/tasks.h"

#include "tables/ids.h"

namespace rules {

tables::Award dailyTicketsOf(std::int64_t vip) {
    constexpr int kTicketsPerVipLevel = 10;
    return {tables::kSweepTicket, (vip + 1) * kTicketsPerVipLevel};
}

}  // namespace rules
