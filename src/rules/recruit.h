// The recruit platform's prices and limits.
#pragma once

#include <cstdint>
#include <optional>

#include "tables/lists.h"

namespace rules {

/// Ingots for the next paid refresh, after `refreshCount` of them today.
int refreshPrice(std::int64_t refreshCount);
/// Challenges a day at that VIP level; nothing when there is no limit.
std::optional<int> challengeLimit(int vip);
/// What the next challenge costs after `challengeCount` of them today: silver or ingots, nothing for a free one.
std::optional<tables::Award> challengeCost(std::int64_t challengeCount);

}  // namespace rules
