#include "rules/arena.h"

#include <cmath>

namespace rules {

std::int64_t ringFee(std::int64_t pool) {
    constexpr double kFeeShare = 0.2;
    return static_cast<std::int64_t>(std::floor(static_cast<double>(pool) * kFeeShare));
}

}  // namespace rules
