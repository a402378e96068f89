// The rules of the bag that its handlers share with the tests.
#pragma once

#include <vector>

#include "localserver/rules/dice.h"
#include "tables/config.h"

namespace localserver {

/// Silver for making a product by its recipe: a piece of equipment by its level, a prop by its price.
int makingCost(const tables::Config& cfg, int productId);

/// What so many packs hold together, in the order of the pack's list. A random pack gives one of its entries each.
std::vector<tables::Award> openGiftPacks(const tables::PropRow& pack, int count, Dice& dice);

}  // namespace localserver
