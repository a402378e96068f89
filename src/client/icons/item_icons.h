// The icon of a reward in a row of rewards.
#pragma once

#include "engine/ui/widget.h"

namespace morvex {

/// A tap opens the item's card; a currency has none. An amount shows as a yellow badge.
engine::Widget& addItemIcon(engine::Node& row, int itemId, engine::Vec2 position, std::optional<int> amount = {});

}  // namespace morvex
