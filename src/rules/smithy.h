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

/// Two kits of a level compose one of the next.
constexpr int kKitsToCompose = 2;

/// A general wears kits in two bags: the one of his type (1 to 3) and the fourth, which serves every general.
constexpr int kKitBags = 4;
constexpr int kKitBagForEveryone = 4;
/// A bag is full with this many kits, and then adds the set bonus of its lowest kit's level.
constexpr int kKitsInASet = 6;
constexpr int kKitLevels = 5;

/// The id of the row of `cfg_kits_meter` that holds a full bag's set bonus at that level.
constexpr int kitsMeterRow(int bag, int setLevel) {
    return (bag - 1) * kKitLevels + setLevel;
}

}  // namespace rules
