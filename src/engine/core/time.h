// Game time, counted in whole numbers so that it never drifts.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// A thousandth of a step.
using Ticks = std::int64_t;

constexpr int kStepsPerSecond = 60;
constexpr Ticks kTicksPerStep = 1000;
constexpr Ticks kTicksPerSecond = kStepsPerSecond * kTicksPerStep;
constexpr double kStepSeconds = 1.0 / kStepsPerSecond;
/// Longer than any run, yet safe to add up.
constexpr Ticks kForever = Ticks{1} << 52;

/// Negative and undefined lengths count as none, endless ones as `kForever`.
inline Ticks toTicks(double seconds) {
    const double ticks = seconds * kTicksPerSecond;
    if (!(ticks > 0)) return 0;
    return ticks < kForever ? std::llround(ticks) : kForever;
}

inline double toSeconds(Ticks ticks) {
    return static_cast<double>(ticks) / kTicksPerSecond;
}

}  // namespace engine
