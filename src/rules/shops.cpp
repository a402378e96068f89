#include "rules/shops.h"

#include <span>

namespace rules {
namespace {

/// From its slot on, each asks for its level.
struct Lock {
    int fromSlot;
    int level;
};
constexpr Lock kPostLocks[] = {{4, 5}, {7, 10}, {10, 16}, {13, 20}};
constexpr Lock kPavilionLocks[] = {{6, 3}, {9, 6}, {12, 9}, {14, 11}};

std::optional<int> neededLevel(std::span<const Lock> locks, int slot) {
    std::optional<int> level;
    for (const Lock& lock : locks) {
        if (slot >= lock.fromSlot) level = lock.level;
    }
    return level;
}

}  // namespace

std::optional<int> postForSlot(int slot) {
    return neededLevel(kPostLocks, slot);
}

std::optional<int> pavilionLevelForSlot(int slot) {
    return neededLevel(kPavilionLocks, slot);
}

}  // namespace rules
