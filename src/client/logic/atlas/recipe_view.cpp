/*
 * Shows one node of a crafting tree and lets the player walk down through its materials.
 * updateTop() draws the breadcrumb and createAttr() the node itself, which in turn fills each used
 * slot through createMaterial(). A tap on a material with a recipe goes one level deeper, and any
 * other is handed to the host's callback. make() only sends the request; the host that receives
 * the reply calls redrawMade() to show the new counts.
 */
#include "client/logic/atlas/recipe_view.h"

#include <fmt/core.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "proto/smithy.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kPlacePitch = 88;

/// Which material of the recipe each of the three slots shows, by the number of materials; -1 for none.
constexpr std::array<std::array<int, 3>, 3> kSlotsOfMaterials = {{{-1, 0, -1}, {0, -1, 1}, {0, 1, 2}}};

/// The icon, fitted into a place of the view.
Widget& putIcon(Node& place, int itemId) {
    // The place is emptied first, so that drawing it again does not stack icons. The scale goes by
    // width alone: an icon 120 wide in a place of 60 is drawn at 0.5.
    place.removeAllChildren();
    Widget& icon = utils::addCentered(place, box::getItemIcon(itemId));
    icon.setScale(place.contentSize().width / icon.contentSize().width);
    return icon;
}

}  // namespace

// The equipment table is asked first: a piece of level 20 costs 20 * 20 * 1000 = 400000. An id
// found in neither table costs 0.
int makingCost(int productId) {
    if (const tables::EquipRow* piece = cfg().equip.find(productId))
        return piece->equipLevel * piece->equipLevel * 1000;
    const tables::ItemRow* row = cfg().getItemCfg(productId);
    return row ? row->price : 0;
}

RecipeView::RecipeView(std::function<void(int itemId)> onNoRecipe) : onNoRecipe_(std::move(onNoRecipe)) {
    setName("RecipeView");
    Widget& root = addChild(loadLayout("GUI/atlas_equip.ExportJson"));
    setContentSize(root.contentSize());
}

// Only the place at `level` is drawn anew; those before it keep their icons and handlers, and
// those after it are hidden. This method does not set `topId`, so the caller must do so first.
void RecipeView::updateTop(int level, int nodeId) {
    for (int place = 1; place <= kLevels; ++place) find(fmt::format("Image_head{}", place)).setVisible(place <= level);
    Widget& icon = putIcon(find(fmt::format("Image_head{}", level)), nodeId);
    utils::onClick(icon, [this, level, nodeId] {
        // A tap on an earlier place goes back to it. From level 3 to place 1, `topId` becomes 1,
        // places 2 and 3 vanish, and the next material opens at level 2.
        topId = level;
        updateTop(level, nodeId);
    });
    createAttr(level, nodeId);
}

void RecipeView::createAttr(int level, int nodeId) {
    Node& arrow = find("Image_arrow");
    // The arrow stands under the current level: for level 3 it is 2 * 88 = 176 right of the first
    // place.
    arrow.setPositionX(find("Image_head1").position().x + (level - 1) * kPlacePitch);
    const tables::ItemRow* row = cfg().getItemCfg(nodeId);
    find<Label>("Label_name").setText(row ? row->name : "");
    find<Label>("Label_money").setText(std::to_string(makingCost(nodeId)));
    putIcon(find("Image_main"), nodeId);
    utils::onClick(find<Widget>("Button_compose"), [this, level, nodeId] { make(level, nodeId); });

    const tables::EquipMakeRow* recipe = cfg().getEquipMake(nodeId);
    const int materials = cfg().getMadeMaterialsCount(nodeId);
    for (int line = 1; line <= 3; ++line) find(fmt::format("Panel_line{}", line)).setVisible(line == materials);
    for (int slot = 1; slot <= 3; ++slot) {
        // `materials` selects a row of the table, which covers one to three. With two, slots 1 and
        // 3 show materials 0 and 1 and slot 2 is hidden; with none, all three are hidden and
        // `recipe` is never read.
        const int material = materials > 0 ? kSlotsOfMaterials[materials - 1][slot - 1] : -1;
        find(fmt::format("Image_material{}", slot)).setVisible(material >= 0);
        find(fmt::format("Label_count{}", slot)).setVisible(material >= 0);
        if (material >= 0) createMaterial(recipe->items[material], recipe->nums[material], slot);
    }
}

void RecipeView::createMaterial(int itemId, int need, int slot) {
    Widget& icon = putIcon(find(fmt::format("Image_material{}", slot)), itemId);
    auto& count = find<Label>(fmt::format("Label_count{}", slot));
    const std::int64_t have = bag::getItemCount(itemId);
    count.setText(fmt::format("{}/{}", have, need));
    count.setTextColor(have < need ? color::red : color::green);
    utils::onClick(icon, [this, itemId] {
        // Beyond the fourth level there is no place in the breadcrumb; such a material is treated as a leaf.
        if (cfg().getEquipMake(itemId) && topId < kLevels) {
            ++topId;
            return updateTop(topId, itemId);
        }
        onNoRecipe_(itemId);
    });
}

void RecipeView::make(int level, int nodeId) {
    // Remembered because the reply is handled by the host, and redrawMade() needs to know which
    // node to draw.
    index = level;
    config = nodeId;
    protocol::EquipMakeRequest request;
    request.set_itemcfgid(nodeId);
    game().send(request);
}

}  // namespace morvex
