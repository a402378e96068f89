// What the campaign asks of the lord.
#pragma once

namespace rules {

/// From this VIP level on a stage is swept many times at once.
constexpr int kRepeatedSweepVip = 4;

}  // namespace rules
