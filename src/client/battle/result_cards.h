// What the win card and the lose card show for each kind of battle.
#pragma once

#include "client/battle/battle_result.h"

namespace morvex {

/// `card` is the root of the loaded layout.
void fillWinCard(engine::Node& card, int star, BattleConfig::Kind kind, const BattleResultData& data);
void fillLoseCard(engine::Node& card, BattleConfig::Kind kind, const BattleResultData& data);

}  // namespace morvex
