// The server's chance. One seed gives one sequence with every standard library.
#pragma once

#include <random>

namespace localserver {

class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}

    /// In [0, 1).
    double uniform() { return engine_() / (std::mt19937::max() + 1.0); }
    bool chance(double share) { return uniform() < share; }
    /// From 0 to `count` - 1.
    int below(int count) { return static_cast<int>(uniform() * count); }

    template <class List>
    const auto& pick(const List& list) {
        return list[below(std::ssize(list))];
    }

private:
    std::mt19937 engine_;
};

}  // namespace localserver
