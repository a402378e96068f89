// Chance that is the same on every machine.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// A SplitMix64 generator. The standard distributions differ between libraries, so the mapping is ours too.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : state_(seed) {}

    void seed(std::uint64_t seed) { state_ = seed; }
    /// Takes the draws from `source` instead, until it is replaced by an empty one.
    void drawFrom(std::function<double()> source) { source_ = std::move(source); }

    /// In [0, 1).
    double uniform() {
        if (source_) return source_();
        std::uint64_t bits = state_ += 0x9e3779b97f4a7c15;
        bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
        bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
        return static_cast<double>((bits ^ (bits >> 31)) >> 11) * 0x1p-53;
    }

    /// A whole number from `low` to `high`, both included; `low` when the range is empty.
    int between(int low, int high) {
        return high <= low ? low : low + static_cast<int>(uniform() * (high - low + 1.0));
    }

private:
    std::uint64_t state_;
    std::function<double()> source_;
};

}  // namespace engine
