/*
 * Turns a table id into an information card for a prop, a kit, a piece of equipment, a skill or a
 * shop good. A describe function fills a TextCard with the name and the text; the caller adds what
 * price and buttons apply and ends with show(), or returns null when the table has no row. Bag
 * cards quote the selling price, while shop cards go through showOffer, which quotes the shop's.
 * createItem and createShopItem choose by the type of the id, and createEquipCompare puts two
 * equipment cards side by side.
 */
#include "client/base/cfg.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/i18n/i18n.h"
#include "client/icons/box.h"
#include "client/logic/tips/text_card.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"

namespace morvex::Tips {

using namespace engine;
using tables::ItemType;

namespace {

// Each compared card moves this far from the centre: 310 px between two cards 300 px wide leaves
// 10 px free.
constexpr double kCompareOffset = 155;

// An amount of 5 gives the name followed by "*5"; 1 or less gives the bare name.
std::string nameWithAmount(const tables::ItemRow& row, std::int64_t amount) {
    return amount > 1 ? fmt::format("{}*{}", row.name, amount) : row.name;
}

std::string sellingPrice(const tables::ItemRow& row) {
    return fmt::format("出售价格：{}", row.price);
}

/// Products of table values carry a binary tail, which is not for the player's eyes.
std::string signedText(double value, bool alwaysPlus = false) {
    // Ten significant digits round the tail away: 0.1 * 3 prints as "+0.3". Zero has no sign
    // unless alwaysPlus asks for one.
    return fmt::format("{}{:.10g}", alwaysPlus || value > 0 ? "+" : "", value);
}

// A code without a row gives an empty name, so the bonus line then holds the number alone.
std::string attributeName(int code) {
    const tables::AttributeRow* row = findRow(cfg().attribute, code);
    return row ? row->name : "";
}

TextCard describeProp(const tables::PropRow& row, std::int64_t amount) {
    TextCard card;
    card.addName(nameWithAmount(row, amount), color::getQualityColor(row.colour));
    // The remark attaches to the last line stacked, so it has to follow the name before anything
    // else is added.
    if (row.bind) card.addRemark("(绑定)", 24, color::pureYellow);
    card.addSmallGap();
    card.addDescription(row.description);
    return card;
}

TextCard describeKit(const tables::KitRow& row, std::int64_t amount) {
    TextCard card;
    card.addName(nameWithAmount(row, amount), color::getQualityColor(row.quality));
    card.addField("【等级】", std::to_string(row.playerLevel));
    card.addSmallGap();
    card.addDescription(row.desc);
    return card;
}

// The flags only colour the level and the job and add the unsealing remarks; the caller decides
// whether the general meets the demands.
TextCard describeEquip(const tables::EquipRow& row, std::int64_t amount, EquipFlags flags, bool alwaysPlus) {
    TextCard card;
    card.addName(nameWithAmount(row, amount));
    card.addSmallGap();
    card.addField("【类型】", L("装备部位").at(row.part));
    card.addField("【等级】", std::to_string(row.useLevel), flags.levelTooLow ? color::red : color::white);
    // The job is looked up one entry beyond its number: job 0 reads entry 1.
    card.addField("【职业】", L("装备职业").at(row.job + 1), flags.wrongJob ? color::red : color::white);

    // Level 0 stands for no bonus: the flag is off, there is no role yet, or nothing is unsealed.
    // The remark below tests for it, so a table row for level 0 would add nothing.
    const int unsealLevel = flags.unsealBonus && game().role ? game().role->unsealLevelOf(row.part) : 0;
    const tables::EquipStrengthenRow* unsealed = findRow(cfg().equipStrengthen, unsealLevel);
    for (const auto& [property, value] : row.bonuses) {
        if (property <= 0) continue;
        card.addLine(attributeName(property) + signedText(value, alwaysPlus));
        // The unsealing share stands beside the plain value and is not added to it: 120 with an
        // addProperty of 0.25 reads "+120（+30）".
        if (unsealLevel > 0 && unsealed)
            card.addRemark("（" + signedText(value * unsealed->addProperty) + "）", 22, color::green);
    }
    return card;
}

// Without a callback the offer has no button, and the card is not made taller for one.
Dialog* showOffer(TextCard card, const ShopItem& item, Color priceColor, Callback buy) {
    card.addPrice(fmt::format("价格：{}{}", item.price, box::getMoneyIcon(item.moneyType).name), priceColor);
    if (buy) {
        card.addButton("购买", std::move(buy));
        card.countButton();
    }
    return card.show();
}

}  // namespace

Dialog* createProp(int propId, PropActions actions) {
    const tables::PropRow* row = findRow(cfg().prop, propId);
    if (!row) return nullptr;
    TextCard card = describeProp(*row, 1);
    card.addPrice(sellingPrice(*row), color::pureYellow);
    // The use button appears only together with the sell button. Both stand in one row, so the row
    // is counted once.
    if (actions.sell) {
        if (actions.use) card.addButton("使用", actions.use);
        card.addButton("出售", actions.sell);
        card.countButton();
    }
    return card.show();
}

Dialog* createGem(int kitId, GearActions actions) {
    const tables::KitRow* row = findRow(cfg().kits, kitId);
    if (!row) return nullptr;
    TextCard card = describeKit(*row, 1);
    card.addPrice(sellingPrice(*row), color::pureYellow);
    // The first callback that is set, in this order, gets the only button: with sell and equip
    // both given, the card offers to sell.
    const std::pair<const char*, Callback> byPrecedence[] = {
        {"卸下", actions.unload}, {"出售", actions.sell}, {"装备", actions.equip}};
    bool hasButton = false;
    for (const auto& [title, callback] : byPrecedence) {
        if (!callback) continue;
        if (!hasButton) card.addButton(title, callback);
        hasButton = true;
        card.countButton();
    }
    return card.show();
}

Dialog* createEquip(int equipId, GearActions actions, EquipFlags flags) {
    const tables::EquipRow* row = findRow(cfg().equip, equipId);
    if (!row) return nullptr;
    // Set only once the row is found, so an unknown id leaves the view name as it was. Shop cards
    // do not touch it.
    game().viewName = "GeneralBagTip";
    TextCard card = describeEquip(*row, 1, flags, false);
    card.addPrice(sellingPrice(*row), color::yellow);
    // Unloading rules out the other buttons, and equipping is offered only beside selling.
    if (actions.unload) {
        card.addButton("卸下", actions.unload);
    } else if (actions.sell) {
        // The anchor refers to the button itself, which stays at its address when show() moves its
        // owning pointer into the card.
        if (actions.equip) anchors().Btn_Equip_Use_Btn = card.addButton("装备", actions.equip);
        card.addButton("出售", actions.sell);
    }
    if (actions.unload) card.countButton();
    if (actions.sell) card.countButton();
    return card.show();
}

Dialog* createSkill(int skillId) {
    const tables::SkillRow* row = findRow(cfg().skill, skillId);
    if (!row) return nullptr;
    TextCard card;
    card.addName(row->name);
    card.addSmallGap();
    card.addDescription(row->description);
    // Keeps the card of a skill with a short description at least 150 px high, margins included.
    card.setLeastTextHeight(90);
    return card.show();
}

Dialog* createItem(int id) {
    switch (tables::itemTypeOf(id)) {
        case ItemType::kProp: return createProp(id);
        case ItemType::kEquip: return createEquip(id);
        case ItemType::kKit: return createGem(id);
        default: return nullptr;
    }
}

Dialog* createShopProp(const ShopItem& item, Callback buy) {
    const tables::PropRow* row = findRow(cfg().prop, item.cfgId);
    return row ? showOffer(describeProp(*row, item.amount), item, color::pureYellow, std::move(buy)) : nullptr;
}

Dialog* createShopEquip(const ShopItem& item, Callback buy) {
    const tables::EquipRow* row = findRow(cfg().equip, item.cfgId);
    // Empty flags leave level and job white whatever the general is, and a bonus of zero reads
    // "+0" here, not "0" as in the bag.
    return row ? showOffer(describeEquip(*row, item.amount, {}, true), item, color::yellow, std::move(buy)) : nullptr;
}

Dialog* createShopGem(const ShopItem& item, Callback buy) {
    const tables::KitRow* row = findRow(cfg().kits, item.cfgId);
    return row ? showOffer(describeKit(*row, item.amount), item, color::pureYellow, std::move(buy)) : nullptr;
}

Dialog* createShopItem(const ShopItem& item, Callback buy) {
    switch (tables::itemTypeOf(item.cfgId)) {
        case ItemType::kProp: return createShopProp(item, std::move(buy));
        case ItemType::kEquip: return createShopEquip(item, std::move(buy));
        case ItemType::kKit: return createShopGem(item, std::move(buy));
        default: return nullptr;
    }
}

// The worn card is made first and so lies beneath. An unknown new id returns before either card is
// shown; with nothing worn, the new card stays alone where it opened. The new card comes first in
// the result.
std::vector<Weak<Dialog>> createEquipCompare(const General& general, int equipId, GearActions actions) {
    const tables::EquipRow* row = findRow(cfg().equip, equipId);
    if (!row) return {};
    const Weak<Dialog> worn = createEquip(general.equipOf(row->part), {}, {.unsealBonus = true});
    const Weak<Dialog> offered = createEquip(equipId, std::move(actions));
    if (!worn) return {offered};

    // The worn card lies under the other's mask, so it is raised to take its own taps.
    worn->root.setPositionX(utils::winCenter().x - kCompareOffset);
    worn->root.setGlobalZOrder(1);
    // The old listeners go before the swallowing is set up, so that it is not removed with them.
    // Without it, a tap on the worn card could reach the other's mask and close both.
    worn->root.removeTouchListeners();
    utils::swallowTouches(worn->root);

    offered->root.setPositionX(utils::winCenter().x + kCompareOffset);
    // One tap outside closes the pair. The worn card may already be gone, hence the check; the
    // weak handles keep neither card alive.
    utils::onClick(*offered->mask, [worn, offered] {
        offered->close();
        if (worn) worn->close();
    });
    return {offered, worn};
}

}  // namespace morvex::Tips

namespace morvex {

void screens::openItemCard(int id) {
    // The pointer can be dropped, since the card is already on display and a tap outside closes
    // it.
    Tips::createItem(id);
}

}  // namespace morvex
