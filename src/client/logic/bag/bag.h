// Questions about the bag of the current lord. Before the first log-in it is empty.
#pragma once

#include <optional>
#include <vector>

#include "client/model/records.h"

namespace morvex::bag {

std::optional<Item> findItem(int cfgId);
std::int64_t getItemCount(int cfgId);
/// In bag order.
std::vector<Item> getAllEquip();
/// How many times the materials held allow the product's recipe; 0 without a recipe.
std::int64_t getComposeCount(int productId);

}  // namespace morvex::bag
