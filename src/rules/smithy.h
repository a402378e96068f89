// What the smithy's making and composing and its blessing stones cost.
#pragma once

namespace rules {

/// Silver to compose a kit, by the product's level.
constexpr int kitComposeCost(int productLevel) {
    return 500 * productLevel * productLevel;
}

/// Silver to make a piece of equipment of that level.
constexpr int equipMakingCost(int equipLevel) {
    return equipLevel * equipLevel * 1000;
}

/// In ingots apiece; the smithy sells nothing else.
constexpr int kBlessingStonePrice = 10;

}  // namespace rules
