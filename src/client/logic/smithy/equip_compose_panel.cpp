/*
 * Shows recipes at two kinds of tap: a row in a part's list puts its piece at level 1 of the
 * breadcrumb, and a material that has a recipe of its own goes one level deeper. Both run through
 * updateTop, which notes the item in path_ and then has update draw the recipe. cfgID_ is the item
 * whose recipe is drawn and the one the compose button requests, while topId_ is the level from
 * which the next material tap counts. A successful reply takes the new role data first and only
 * then redraws the recipe and the open list.
 */
#include "client/logic/smithy/equip_compose_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag.h"
#include "client/logic/tips/tips.h"
#include "client/lookups.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"
#include "engine/ui/layout_reader.h"
#include "proto/smithy.pb.h"
#include "rules/smithy.h"

namespace morvex {

using namespace engine;

namespace {

// Ids from 20000 up are looked up in the equipment table, lower ones in the prop table.
constexpr int kFirstEquipment = 20000;
// The recipe moves down by this much when the breadcrumb appears and up by the same when it goes,
// so one constant has to serve both moves.
constexpr double kBarDrop = 50;
constexpr double kBarSeconds = 0.2;
constexpr double kHeadScale = 65.0 / 110;
// The tag lets updateTop take away a box's previous icon and leave its other children alone.
constexpr int kIconTag = 7;

// The order matters: HeaderColumn numbers its headers from 1, and that number reaches piecesOf as
// the part, so the first title stands for part 1.
std::vector<std::string> partTitles() {
    return {"武器", "帽子", "衣服", "鞋子", "首饰", "宝物"};
}

// Counts on the slots being filled from the front: items of {a, b, 0} give 2 and {a, 0, 0} give 1.
// The result is at least 1, so update reads items[0] for every recipe.
int materialCount(const tables::EquipMakeRow& recipe) {
    return recipe.items[2] > 0 ? 3 : recipe.items[1] > 0 ? 2 : 1;
}

}  // namespace

// An id missing from its table costs 0.
int EquipComposePanel::costOf(int itemId) {
    if (itemId >= kFirstEquipment) {
        const tables::EquipRow* piece = findRow(cfg().equip, itemId);
        return piece ? rules::equipMakingCost(piece->equipLevel) : 0;
    }
    const tables::PropRow* prop = findRow(cfg().prop, itemId);
    return prop ? prop->price : 0;
}

// Recipes for props are passed over, and a piece with several recipe rows is listed once. An id
// without an equipment row is dropped, which is what allows fillList to use at().
std::vector<int> EquipComposePanel::piecesOf(int part) {
    std::vector<int> pieces;
    for (const tables::EquipMakeRow& recipe : cfg().equipMake) {
        if (recipe.equipId < kFirstEquipment) continue;
        const tables::EquipRow* piece = findRow(cfg().equip, recipe.equipId);
        if (piece && piece->part == part && std::ranges::find(pieces, piece->id) == pieces.end())
            pieces.push_back(piece->id);
    }
    std::ranges::sort(pieces);
    return pieces;
}

EquipComposePanel::EquipComposePanel(SmithyPanel& smithy)
    : parent_(smithy),
      root_(addChild(loadLayout("GUI/equip_compose.ExportJson"))),
      headers_(utils::addAt(
          root_.find("Panel_headers"),
          std::make_unique<HeaderColumn>(partTitles(), [this](int part, ScrollView& list) { fillList(part, list); }),
          {0, 0}, anchor::kBottomLeft)),
      recipe_(root_.find("Panel_recipe")) {
    setContentSize(root_.contentSize());
    game().viewName = "EquipComposePanel";
    // Matches isTop_ being false at the start; the bar comes up only when updateTop goes below
    // level 1.
    root_.find("Panel_top").setVisible(false);
    for (int slot = 1; slot <= 3; ++slot) {
        root_.find(fmt::format("Panel_mat{}", slot)).setVisible(false);
        root_.find(fmt::format("Image_line{}", slot)).setVisible(false);
    }
    for (int depth = 1; depth <= kDepths; ++depth) {
        utils::onClick(root_.find<Widget>(fmt::format("Image_top{}", depth)), [this, depth] {
            // An entry of 0 is a level with no item. Going back to level 2 of four keeps entries 1
            // and 2, and updateTop clears 3 and 4.
            if (path_[depth - 1] == 0) return;
            // updateTop does not touch topId_, so it is set here; otherwise the next material
            // would be placed by the old level.
            topId_ = depth;
            updateTop(depth, path_[depth - 1]);
        });
    }
    utils::onClick(root_.find<Widget>("Button_compose"), [this] {
        if (cfgID_ == 0) return tips("请选择装备");
        protocol::EquipMakeRequest request;
        request.set_itemcfgid(cfgID_);
        game().send(request);
    });
    dispatcher().on(this, &EquipComposePanel::onEquipMake);
}

// The part lists

void EquipComposePanel::fillList(int part, ScrollView& list) {
    std::vector<ListRow> rows;
    for (const int id : piecesOf(part)) {
        const tables::EquipRow& piece = cfg().equip.at(id);
        // A pick from the list starts the breadcrumb over at level 1, however deep it was.
        const auto pick = [this, id] {
            topId_ = 1;
            updateTop(1, id);
        };
        rows.push_back({.id = id,
                        .icon = piece.icon,
                        .quality = piece.quality,
                        .name = piece.name,
                        .makeable = bag::getComposeCount(id),
                        .onPicture =
                            [id, pick] {
                                Tips::createEquip(id);
                                pick();
                            },
                        .onRow = pick});
    }
    fillRows(list, rows);
}

// The breadcrumb and the recipe

void EquipComposePanel::updateTop(int depth, int id) {
    path_[depth - 1] = id;
    // Levels below the chosen one belong to the former path, so their boxes are hidden and their
    // entries cleared.
    for (int head = 1; head <= kDepths; ++head) {
        Widget& box = root_.find<Widget>(fmt::format("Image_top{}", head));
        box.setVisible(head <= depth);
        if (head > depth) path_[head - 1] = 0;
    }
    Node& bar = root_.find("Panel_top");
    // The moves are relative, so isTop_ lets each run only when the bar's state changes. Without
    // it, going from level 2 to 3 would push the recipe down another 50.
    if (depth == 1 && isTop_) {
        isTop_ = false;
        bar.setVisible(false);
        recipe_.runAction(act::moveBy(kBarSeconds, {0, kBarDrop}));
    } else if (depth > 1 && !isTop_) {
        isTop_ = true;
        // The bar is shown after the move, once the recipe has made room for it.
        recipe_.runAction(
            act::sequence({act::moveBy(kBarSeconds, {0, -kBarDrop}), act::call([&bar] { bar.setVisible(true); })}));
    }
    // The marker stands at 50 for level 1, 150 for level 2 and 350 for level 4.
    root_.find("Image_marker").setPositionX(50 + (depth - 1) * 100.0);
    Widget& head = root_.find<Widget>(fmt::format("Image_top{}", depth));
    head.removeChildByTag(kIconTag);
    if (box::Icon icon = box::getItemIcon(id)) {
        icon->setScale(kHeadScale);
        // With its touch off, the icon leaves the tap to the box, whose handler returns to this
        // level.
        icon->setTouchEnabled(false);
        icon->setPosition(head.contentSize().center());
        head.addChild(std::move(icon), 1, kIconTag);
    }
    update(id);
}

void EquipComposePanel::update(int id) {
    const tables::EquipMakeRow* recipe = cfg().getEquipMake(id);
    // An id without a recipe leaves the drawn recipe and cfgID_ as they were.
    if (!recipe) return;
    cfgID_ = id;
    Node& product = recipe_.find("Panel_product");
    product.removeAllChildren();
    // All three places are cleared first, since the former recipe may have used places that this
    // one does not.
    for (int slot = 1; slot <= 3; ++slot) {
        Node& box = recipe_.find(fmt::format("Panel_mat{}", slot));
        box.removeAllChildren();
        box.setVisible(false);
        recipe_.find(fmt::format("Image_line{}", slot)).setVisible(false);
    }
    const int count = materialCount(*recipe);
    // The line picture goes by the number of materials, not by place: two materials show
    // Image_line2 with Panel_mat1 and Panel_mat3.
    recipe_.find(fmt::format("Image_line{}", count)).setVisible(true);
    // One material stands in the middle, two on the outer places, three on all.
    const std::vector<int> places = count == 1 ? std::vector{2} : count == 2 ? std::vector{1, 3} : std::vector{1, 2, 3};
    for (int i = 0; i < count; ++i) {
        Node& box = recipe_.find(fmt::format("Panel_mat{}", places[i]));
        box.setVisible(true);
        showMaterial(box, recipe->items[i], recipe->nums[i]);
    }
    if (box::Icon icon = box::getItemIcon(id)) {
        Widget& shown = utils::addCentered(product, std::move(icon));
        utils::onClick(shown, [id] { Tips::createItem(id); });
    }
    auto& name = recipe_.find<Label>("Label_name");
    name.setText(utils::getItemName(id));
    // Props have no equipment row and so get a white name.
    const tables::EquipRow* piece = id >= kFirstEquipment ? findRow(cfg().equip, id) : nullptr;
    name.setTextColor(piece ? color::getQualityColor(piece->quality) : color::white);
    root_.find<Label>("Label_silver").setText(std::to_string(costOf(id)));
}

void EquipComposePanel::showMaterial(Node& box, int itemId, int needed) {
    const std::int64_t owned = bag::getItemCount(itemId);
    if (box::Icon icon = box::getItemIcon(itemId)) {
        Widget& shown = utils::addCentered(box, std::move(icon));
        shown.setName(fmt::format("Material_{}", itemId));
        utils::onClick(shown, [this, itemId] {
            // A material without a recipe cannot go into the breadcrumb, so its tap shows where to
            // get it instead.
            if (!cfg().getEquipMake(itemId)) return openWay(itemId);
            // The breadcrumb holds four levels; a fifth would have no place.
            if (topId_ >= kDepths) return tips("无法继续查看");
            ++topId_;
            updateTop(topId_, itemId);
        });
    }
    // Drawn even if the item has no icon. Owning 3 of 5 is red, 5 of 5 green.
    auto count = utils::getTextWidget({.content = fmt::format("{}/{}", owned, needed),
                                       .fontSize = 22,
                                       .fontColor = owned < needed ? color::red : color::green,
                                       .outLineColor = color::black,
                                       .outLineSize = 2});
    utils::addAt(box, std::move(count), {box.contentSize().width / 2, -14});
}

void EquipComposePanel::openWay(int id) {
    auto panel = screens::makeAtlasWayPanel(id, [this, smithy = Weak<SmithyPanel>(&parent_)] {
        if (dialog) dialog->close();
        if (smithy) smithy->close();
    });
    if (!panel) return;
    // The callback above is built before this dialog exists; it reads the member when it runs and
    // so finds the dialog assigned here.
    dialog = show(Dialog::createByNode(std::move(panel), {.openAction = DialogOpenAction::EaseInAction,
                                                          .closeAction = DialogCloseAction::EaseInAction}));
}

// Replies

void EquipComposePanel::onEquipMake(const Reply<protocol::EquipMakeResponse>& reply) {
    if (!succeeded(reply)) return;
    // Comes before the redraws, so that they work from the role data after the crafting.
    game().takeRole(reply->roledata());
    if (cfgID_ != 0) update(cfgID_);
    headers_.refill();
    if (game().role->isSoundOpen) playEffect("music/effect/get.ogg");
}

// The cast yields null when no tab or a different one is open, and then nothing happens. Only the
// recipe is redrawn, not the list with its makeable counts.
void screens::refreshSmithyComposeTab() {
    if (auto* tab = dynamic_cast<EquipComposePanel*>(SmithyPanel::childPanel.get()); tab && tab->cfgID() != 0)
        tab->update(tab->cfgID());
}

}  // namespace morvex
