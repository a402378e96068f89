// The information cards of items, skills, shop goods and arena opponents.
#pragma once

#include <cstdint>

#include "client/widgets/dialog.h"

namespace morvex {
struct General;
}

/// Each function shows its card at once and returns it; for an id without a row it logs that and returns null.
/// A card's buttons only call back: the caller closes the card, and holds it weakly until then.
namespace morvex::Tips {

using Callback = std::function<void()>;

struct PropActions {
    Callback use, sell;
};
struct GearActions {
    Callback equip, unload, sell;
};
struct EquipFlags {
    /// Adds what the lord's unsealing of this part gives.
    bool unsealBonus = false;
    /// Marks in red what the general does not meet.
    bool wrongJob = false;
    bool levelTooLow = false;
};
struct ShopItem {
    int cfgId = 0;
    std::int64_t amount = 1;
    int moneyType = 0;
    std::int64_t price = 0;
};

Dialog* createProp(int propId, PropActions actions = {});
Dialog* createGem(int kitId, GearActions actions = {});
Dialog* createEquip(int equipId, GearActions actions = {}, EquipFlags flags = {});
Dialog* createSkill(int skillId);
/// A prop, a piece of equipment or a kit, without buttons; null for any other id.
Dialog* createItem(int id);

Dialog* createShopProp(const ShopItem& item, Callback buy = {});
Dialog* createShopEquip(const ShopItem& item, Callback buy = {});
Dialog* createShopGem(const ShopItem& item, Callback buy = {});
Dialog* createShopItem(const ShopItem& item, Callback buy = {});

/// The new piece's card and, when the general wears one in that part, the worn one's beside it.
std::vector<engine::Weak<Dialog>> createEquipCompare(const General& general, int equipId, GearActions actions = {});

struct Gain {
    int id = 0;
    std::int64_t amount = 1;
};
/// What the lord has just gained, each with its icon, count and name, until a tap.
Dialog* createGains(const std::vector<Gain>& gains);

enum class OpponentKind { OneTeam = 1, ThreeTeams = 2, Ranked = 3 };

struct Opponent {
    /// A JSON array of team entries; the empty text hides the line-up.
    std::string formation;
    std::string name;
    std::optional<int> level;
    int figure = 0;
    std::int64_t rank = 0;
    std::int64_t points = 0;
    std::int64_t power = 0;
};
Dialog* createChallengeFormation(OpponentKind kind, const Opponent& opponent);

}  // namespace morvex::Tips
