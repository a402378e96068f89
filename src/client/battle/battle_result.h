// The card that ends a battle: stars and rewards, or advice.
#pragma once

#include <cstdint>

#include "client/battle/battle_types.h"
#include "client/widgets/screen.h"
#include "tables/ids.h"

namespace morvex {

class Panel;

/// Each kind of battle fills in what its card shows.
struct BattleResultData {
    /// The campaign.
    int campId = 0;
    /// The campaign, the events, counties and recruiting; see `toRewards`.
    std::vector<Reward> itemList;
    /// The ranking arena.
    std::int64_t integral = 0;
    std::int64_t copper = 0;
    std::int64_t gold = 0;
    /// Silver in the challenge ring, guild contribution in a raid.
    std::int64_t money = 0;
    /// Raids.
    std::int64_t material = 0;
    /// Counties: the tokens won or lost.
    std::int64_t token = 0;
    /// Guild cities.
    std::int64_t contribution = 0;
    std::int64_t prestige = 0;
    /// Unique generals: the one that was won, or 0.
    int award = 0;
};

/// The `itemList` of a reply.
template <class Items>
std::vector<Reward> toRewards(const Items& items) {
    std::vector<Reward> rewards;
    for (const auto& item : items)
        rewards.push_back({tables::clampedInt(item.type()), tables::clampedInt(item.cfgid()), item.amount()});
    return rewards;
}

class BattleResult : public Screen {
public:
    /// Shows the card above the fight, and switches auto-battle off. After two seconds a tap dismisses it: the count
    /// of losses starts afresh, card and fight close, and `onDismissed` runs unless its owner is gone.
    static BattleResult& show(bool win, std::int64_t star, BattleConfig::Kind kind, const BattleResultData& data = {},
                              engine::Owner owner = {}, std::function<void()> onDismissed = {});

    static bool isShown();

    /// What the three armies of a stage give together.
    static int getCampTotalExp(int campId);
    static int getCampTotalCopper(int campId);

    Panel* panel = nullptr;

private:
    BattleResult(bool win, int star, BattleConfig::Kind kind, const BattleResultData& data);
    /// Brings back the music of the place beneath.
    void onClosed() override;
    void dismiss();
};

}  // namespace morvex
