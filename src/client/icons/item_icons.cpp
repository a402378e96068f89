/*
 * Places the icon of a reward in a row, names it after its id and ties the tap and the amount to
 * the icon itself.
 */
#include "client/icons/item_icons.h"

#include <fmt/core.h>

#include "client/icons/box.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "tables/ids.h"

namespace morvex {

using namespace engine;

Widget& addItemIcon(Node& row, int itemId, Vec2 position, std::optional<int> amount) {
    // `box::getItemIcon` can give null for an id of no item type; such ids go to `box::getIcon`,
    // whose holder exists in any case.
    const bool isItem = tables::itemTypeOf(itemId) != tables::ItemType::kNone;
    Widget& icon = utils::addAt(row, isItem ? box::getItemIcon(itemId) : box::getIcon(itemId), position);
    icon.setName(fmt::format("Icon_{}", itemId));
    if (isItem) utils::onClick(icon, [itemId] { screens::openItemCard(itemId); });
    if (amount) {
        utils::addAt(icon, utils::getOutlinedText(fmt::format("×{}", *amount), 26, color::yellow),
                     {icon.contentSize().width - 8, 4}, anchor::kBottomRight);
    }
    return icon;
}

}  // namespace morvex
