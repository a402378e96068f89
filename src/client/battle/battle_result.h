// The card that ends a battle: stars and rewards, or advice.
#pragma once

#include "client/battle/battle_types.h"
#include "engine/scene/layer.h"

namespace morvex {

class Panel;

/// Each kind of battle fills in what its card shows.
struct BattleResultData {
    /// The campaign.
    int campId = 0;
    /// The campaign, the events, counties and recruiting; see `toRewards`.
    std::vector<Reward> itemList;
    /// The ranking arena.
    int integral = 0;
    int copper = 0;
    int gold = 0;
    /// Silver in the challenge ring, guild contribution in a raid.
    int money = 0;
    /// Raids.
    int material = 0;
    /// Counties: the tokens won or lost.
    int token = 0;
    /// Guild cities.
    int contribution = 0;
    int prestige = 0;
    /// Unique generals: the one that was won, or 0.
    int award = 0;
};

/// The `itemList` of a reply.
template <class Items>
std::vector<Reward> toRewards(const Items& items) {
    std::vector<Reward> rewards;
    for (const auto& item : items) rewards.push_back({item.type(), item.cfgid(), item.amount()});
    return rewards;
}

class BattleResult : public engine::Layer {
public:
    /// Shows the card above the fight, and switches auto-battle off. After two seconds a tap dismisses it: the count
    /// of losses starts afresh, card and fight close, and `onDismissed` runs unless its owner is gone.
    static BattleResult& show(bool win, int star, BattleConfig::Kind kind, const BattleResultData& data = {},
                              engine::Owner owner = {}, std::function<void()> onDismissed = {});

    static bool isShown();

    bool isClosable() const override { return true; }
    /// Brings back the music of the place beneath.
    void close() override;

    /// What the three armies of a stage give together.
    static int getCampTotalExp(int campId);
    static int getCampTotalCopper(int campId);

    Panel* panel = nullptr;

private:
    BattleResult(bool win, int star, BattleConfig::Kind kind, const BattleResultData& data);
    void dismiss();
};

}  // namespace morvex
