/*
 * Shows the lord's props as a grid of icons on the right-hand side's panel and the details of the
 * chosen one in a pane with its actions. initItem() sorts the bag into one list per tab, and
 * createRight() and createLeft() draw from the list shown. A successful reply that changes the bag
 * takes the same path: the new lord is stored with takeRole(), then refreshItem() rebuilds the
 * lists and both halves. Item-use requests are also queued, so that each reply finds the gift pack
 * or pill dialog it belongs to.
 */
#include "client/logic/bag/bag_panel.h"

#include <fmt/core.h>

#include <algorithm>

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/atlas/atlas_way_panel.h"
#include "client/logic/atlas/recipe_view.h"
#include "client/logic/bag/prop_use_panel.h"
#include "client/lookups.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/widgets/card_grid.h"
#include "client/widgets/color.h"
#include "client/widgets/desc.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/overlays.h"
#include "client/widgets/touch.h"
#include "engine/ui/scroll_view.h"
#include "proto/bag.pb.h"
#include "proto/general.pb.h"
#include "proto/smithy.pb.h"

namespace morvex {

using namespace engine;
using tables::PropKind;
using utils::addAt;

namespace {

// Indexed by the tab's number less one, so the order must follow the Tab values; the keys are
// parts of the button names in the layout.
constexpr const char* kTabKeys[] = {"unseal", "equipMake", "kits", "kitsMake"};

constexpr Size kGridSize{550, 510};
constexpr Vec2 kGridPlace{20, 6};
constexpr double kRowHeight = 122;
constexpr CardGrid kGrid{.columns = 4, .pitch = {120, kRowHeight}, .first = {72, kRowHeight / 2}, .leastRows = 4};

constexpr Size kPaneSize{471, 562};
constexpr double kDescriptionWidth = 400;
constexpr double kDescriptionPitch = 30;

// Null for an item without a row in the prop table; callers must check.
const tables::PropRow* propOf(const Item& item) {
    return findRow(cfg().prop, item.cfgId);
}

/// Lowest colour first, then lowest id.
void sortForDisplay(std::vector<Item>& items) {
    const auto key = [](const Item& item) {
        const tables::PropRow* prop = propOf(item);
        // An item without a row sorts as colour 0. Pairs compare by colour first and by id only
        // when the colours are equal.
        return std::pair(prop ? prop->colour : 0, item.cfgId);
    };
    std::ranges::stable_sort(items, {}, key);
}

bool isGiftPack(PropKind kind) {
    return kind == PropKind::kGiftPack || kind == PropKind::kRandomGiftPack;
}

// One "name*amount" line for each gift, with breaks only between lines. No gifts give an empty
// string, which the caller uses to leave out the message.
std::string giftLines(const protocol::ItemUseResponse& reply) {
    std::string lines;
    for (const protocol::ItemData& gift : reply.giftlist()) {
        if (!lines.empty()) lines += "\n";
        lines += fmt::format("{}*{}", utils::getItemName(gift.cfgid()), gift.amount());
    }
    return lines;
}

}  // namespace

BagPanel::BagPanel() : Screen("BagPanel"), root_(addPanel("GUI/bag.ExportJson")) {
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (int each = kAll; each <= kSouls; ++each) {
        const auto tab = static_cast<Tab>(each);
        tabs_.add(tab, root_.find<Widget>(fmt::format("Button_{}_select", kTabKeys[each - 1])),
                  root_.find<Widget>(fmt::format("Button_{}_unselect", kTabKeys[each - 1])),
                  [this, tab] { selectTab(tab); });
    }
    dispatcher().on(this, &BagPanel::onMakeCallback);
    dispatcher().on(this, &BagPanel::onNetCallback<protocol::SellEquipResponse>);
    dispatcher().on(this, &BagPanel::onNetCallback<protocol::SellPropResponse>);
    dispatcher().on(this, &BagPanel::onNetCallback<protocol::SellGemResponse>);
    // Last, because it switches and draws what the lines above have set up.
    selectTab(kAll);
}

// Kinds not named here count as consumables. The tab of all props is never returned, since
// initItem() fills that list itself.
BagPanel::Tab BagPanel::tabOf(const tables::PropRow& prop) {
    switch (prop.type) {
        case PropKind::kSoul: return kSouls;
        case PropKind::kMachinePart:
        case PropKind::kPropScrap:
        case PropKind::kCraftMaterial:
        case PropKind::kEquipScrap:
        case PropKind::kEquipScroll:
        case PropKind::kScrollScrap: return kScrolls;
        default: return kConsumables;
    }
}

// The lists hold copies and are rebuilt whole, so pointers from selectedItem() are stale after
// this call. Without a lord they are left empty. A prop without a table row appears only in the
// list of all.
void BagPanel::initItem() {
    for (std::vector<Item>& list : lists_) list.clear();
    if (!game().role) return;
    for (const Item& item : game().role->bag.items) {
        if (item.type != tables::ItemType::kProp) continue;
        lists_[kAll - 1].push_back(item);
        if (const tables::PropRow* prop = propOf(item)) lists_[tabOf(*prop) - 1].push_back(item);
    }
    for (std::vector<Item>& list : lists_) sortForDisplay(list);
}

void BagPanel::selectTab(Tab tab) {
    tabs_.show(tab);
    // A choice does not carry over to another tab: with 0 selectedItem() returns null and the pane
    // stays empty.
    selectedId_ = 0;
    initItem();
    createRight();
    createLeft();
}

void BagPanel::refreshItem() {
    initItem();
    // The choice is kept by id across the rebuild and dropped when the item is no longer in the
    // list, for instance when the whole stack was sold.
    if (!selectedItem()) selectedId_ = 0;
    createRight();
    createLeft();
}

// The pointer leads into the shown list and holds only until initItem() runs again.
const Item* BagPanel::selectedItem() const {
    if (selectedId_ == 0) return nullptr;
    const std::vector<Item>& items = shownItems();
    const auto found = std::ranges::find(items, selectedId_, &Item::id);
    return found == items.end() ? nullptr : &*found;
}

// The grid is built anew each time, and rowsDrawn_ is reset with it, since the flags describe the
// rows of this one grid.
void BagPanel::createRight() {
    Node& main = root_.find("Panel_main");
    main.removeAllChildren();
    const size_t rows = kGrid.rows(shownItems().size());
    auto& grid = addAt(main, std::make_unique<ScrollView>(kGridSize), kGridPlace, anchor::kBottomLeft);
    grid.setName("ScrollView_grid");
    grid.setClipping(true);
    grid.setInnerSize({kGridSize.width, kGrid.height(shownItems().size(), kGridSize.height)});
    grid_ = grid;
    rowsDrawn_.assign(rows, false);
    // A long bag draws its rows as they scroll into sight.
    grid.setScrollListener([this] { drawVisibleRows(); });
    // The first rows are drawn here, without waiting for a scroll. The flags must have been reset
    // before this.
    drawVisibleRows();
}

void BagPanel::drawVisibleRows() {
    if (!grid_) return;
    // The shown band, as distances from the top of the content, and a row more on either side.
    const double shownFrom = grid_->innerSize().height - kGridSize.height + grid_->innerPosition().y - kRowHeight;
    // An example: with an inner height of 1220 and an inner y of -710 the band runs from -122 to
    // 632, so rows 0 to 5 are drawn, the last of them starting at 610.
    const double shownTo = shownFrom + kGridSize.height + 2 * kRowHeight;
    for (int row = 0; row < std::ssize(rowsDrawn_); ++row) {
        const double top = kRowHeight * row;
        if (!rowsDrawn_[row] && top < shownTo && top + kRowHeight > shownFrom) drawRow(row);
    }
}

void BagPanel::drawRow(int row) {
    // Marked so that scrolling back does not draw the row a second time over the first.
    rowsDrawn_[row] = true;
    const std::vector<Item>& items = shownItems();
    const double height = grid_->innerSize().height;
    const int columns = static_cast<int>(kGrid.columns);
    // With four columns, row 2 covers cells 8 to 11.
    for (int cell = row * columns; cell < (row + 1) * columns; ++cell) {
        const Vec2 place = kGrid.centre(cell, height);
        Node& frame = addAt(grid_->inner(), utils::getImage(box::getItemBox(0)), place);
        // Cells beyond the last item keep the empty frame just added.
        if (cell >= std::ssize(items)) continue;
        const Item& item = items[cell];
        Widget& icon = utils::addCentered(frame, box::getPropsIcon(item.cfgId));
        icon.setName(fmt::format("Bag_item_{}", item.cfgId));
        // A soul's badge holds the corner, so its amount stands left of it.
        const tables::PropRow* prop = propOf(item);
        const double right = icon.contentSize().width - (prop && prop->type == PropKind::kSoul ? 38 : 10);
        addAt(icon, utils::getOutlinedText(item.amount > 0 ? std::to_string(item.amount) : "", 20), {right, 14},
              anchor::kRight)
            .setZOrder(5);
        // The handler keeps the id and not the item, because the lists are rebuilt while icons may
        // still exist.
        utils::onClick(icon, [this, id = item.id] {
            selectedId_ = id;
            createLeft();
        });
    }
}

// The old pane goes first, so when nothing is chosen, or the chosen item has no prop row, the left
// side simply stays empty.
void BagPanel::createLeft() {
    if (pane_) pane_->removeFromParent();
    const Item* item = selectedItem();
    const tables::PropRow* prop = item ? propOf(*item) : nullptr;
    if (!prop) return;
    Node& host = root_.find("Panel_left");
    Node& pane = addAt(host, std::make_unique<Layout>(kPaneSize), host.contentRect().center());
    pane_ = pane;
    const double top = kPaneSize.height;

    Node& frame = addAt(pane, utils::getImage(box::getItemBox(1)), {90, top - 80});
    utils::addCentered(frame, box::getPropsIcon(item->cfgId, true));
    addAt(pane, utils::getOutlinedText(prop->name, 36), {170, top - 50}, anchor::kLeft);
    Label& owned = addAt(pane, utils::getOutlinedText("拥有 ", 24), {170, top - 105}, anchor::kLeft);
    // Each label starts where the one before it ends, so the line closes up whatever the number of
    // digits.
    Label& amount = addAt(pane, utils::getOutlinedText(std::to_string(item->amount), 24, color::green),
                          owned.position() + Vec2{owned.contentSize().width, 0}, anchor::kLeft);
    addAt(pane, utils::getOutlinedText(" 件 ", 24), amount.position() + Vec2{amount.contentSize().width, 0},
          anchor::kLeft);

    // Lines run downwards at a fixed pitch: the first at 562 - 170 = 392, the second at 362.
    double y = top - 170;
    for (std::unique_ptr<RichText>& line : desc::getText(prop->description, kDescriptionWidth, color::white, 24)) {
        addAt(pane, std::move(line), {36, y}, anchor::kTopLeft);
        y -= kDescriptionPitch;
    }
    addAt(pane, utils::getOutlinedText("出售单价：", 26, color::brown), {36, 130}, anchor::kLeft);
    addAt(pane, utils::getImage("UI/icon_copper1.png"), {178, 130}).setScale(0.7);
    addAt(pane, utils::getOutlinedText(std::to_string(prop->price), 26), {202, 130}, anchor::kLeft);

    // The buttons below keep this copy: `item` points into a list that the next refresh clears.
    // `prop` may be captured as a pointer, since it leads into the tables and not into the bag.
    const Item entry = *item;
    auto& sell =
        addAt(pane, utils::getUniversalButton("出售", 26, [entry] { screens::openSellPropDialog(entry); }), {130, 56});
    sell.setName("Button_sell");
    // The second button depends on the prop: pills and gift packs are used, other props with a
    // recipe show it, and the rest show where to get them. Use is tested first, so a usable prop
    // never shows its recipe here.
    std::string title = "获得途径";
    std::function<void()> action = [this, prop] { openWay(*prop); };
    if (prop->type == PropKind::kExperiencePill || isGiftPack(prop->type)) {
        title = "使用";
        action = [this, entry, prop] { createUsePropDialog(entry, *prop); };
    } else if (cfg().getEquipMake(prop->id)) {
        title = "合成公式";
        action = [this, prop] { openCompose(*prop); };
    }
    auto& right = addAt(pane, utils::getUniversalButton(title, 26, action), {340, 56});
    right.setName("Button_use");
}

// Pills open a dialog of their own. Anything else is used at once and as a whole stack: 5 packs go
// out as one request with the number 5.
void BagPanel::createUsePropDialog(const Item& item, const tables::PropRow& prop) {
    if (prop.type == PropKind::kExperiencePill) {
        show<PropUsePanel>(*this, item);
        return;
    }
    protocol::ItemUseRequest request;
    request.set_cfgitemid(prop.id);
    request.set_num(item.amount);
    send(request, nullptr);
}

// The pill dialog sends through here so that its request enters the same queue as the gift packs.
void BagPanel::sendPills(const protocol::ItemUseRequest& request, PropUsePanel& pills) {
    send(request, pills);
}

void BagPanel::send(const protocol::ItemUseRequest& request, engine::Weak<PropUsePanel> pills) {
    // std::exchange returns the old value and sets the flag, so the handler is registered with the
    // first request and not again.
    if (!std::exchange(itemUseHandler_, true)) dispatcher().on(this, &BagPanel::onItemUse);
    // Whether it is a gift is recorded now. Later an empty `pills` could also mean that the dialog
    // has closed, and the two cases are answered differently. The entry is queued before the
    // request is sent.
    itemUses_.push_back({.isGift = !pills, .pills = pills});
    game().send(request);
}

void BagPanel::onItemUse(const Reply<protocol::ItemUseResponse>& reply) {
    // An answer that nobody here asked for belongs to another screen.
    if (itemUses_.empty()) return;
    // Replies are matched to requests by order alone: if a gift pack was sent and then pills, the
    // first reply is the gift's. The entry is copied and removed whatever the outcome, since a
    // failed request left in the queue would shift all later matches.
    const ItemUse asked = itemUses_.front();
    itemUses_.pop_front();
    if (asked.isGift) return onGiftUseCallback(reply);
    if (asked.pills) return asked.pills->onNetCallback(reply);
    // The dialog has closed meanwhile; the pills were eaten all the same.
    if (!reply) return;
    game().takeRole(reply->roledata());
    refreshItem();
}

void BagPanel::onGiftUseCallback(const Reply<protocol::ItemUseResponse>& reply) {
    if (pane_) pane_->removeFromParent();
    if (!reply) return ShowError(reply.errorCode());
    if (const std::string lines = giftLines(*reply); !lines.empty()) tips(lines);
    // The lord is replaced before refreshItem(), which reads the bag from him. It also draws the
    // pane again if the item is still held.
    game().takeRole(reply->roledata());
    refreshItem();
    playEffect("music/effect/use.ogg");
}

// Shared by the three kinds of sale; a reply type used here must offer roledata(). An error is
// shown and leaves the lord and the screen as they were.
template <class Body>
void BagPanel::onNetCallback(const Reply<Body>& reply) {
    cclog("bag error_code %s", reply.errorCode());
    if (!reply) return alert(ErrorCode(reply.errorCode()));
    game().takeRole(reply->roledata());
    refreshItem();
}

// Used when a way leads to another screen: the dialog on top closes first, then the bag beneath
// it. The dialog is held weakly and may be gone already.
void BagPanel::leaveThrough(const Weak<Dialog>& dialog) {
    if (dialog) dialog->close();
    close();
}

void BagPanel::openCompose(const tables::PropRow& prop) {
    auto tree = std::make_unique<RecipeView>([this](int itemId) {
        // Only one panel of ways lies over the tree at a time; a tap on another material replaces
        // it.
        if (treeWays_) treeWays_->removeFromParent();
        if (!tree_) return;
        auto ways = std::make_unique<AtlasWayPanel>(itemId, [this] { leaveThrough(dialog_); });
        treeWays_ = addAt(*tree_, std::move(ways), tree_->contentRect().center());
        treeWays_->setZOrder(10);
    });
    // Taken before the tree is moved into the dialog, because `tree` is null afterwards. The
    // dialog owns the view, and tree_ only refers to it.
    tree_ = *tree;
    Dialog& dialog = show<Dialog>(std::move(tree), DialogOptions{.order = ORDER_LOGIC_LAYER,
                                                                 .openAction = DialogOpenAction::EaseInAction,
                                                                 .closeAction = DialogCloseAction::EaseInAction});
    dialog_ = dialog;
    // Both are needed: updateTop() draws level 1 but leaves `topId` alone, and the next tap on a
    // material counts on from it.
    tree_->topId = 1;
    tree_->updateTop(1, prop.id);
}

// The callback reads dialog_ when a way is taken, by which time the last line here has set it.
void BagPanel::openWay(const tables::PropRow& prop) {
    auto ways = std::make_unique<AtlasWayPanel>(prop.id, [this] { leaveThrough(dialog_); });
    Dialog& dialog = show<Dialog>(std::move(ways), DialogOptions{.order = ORDER_LOGIC_LAYER,
                                                                 .openAction = DialogOpenAction::EaseInAction,
                                                                 .closeAction = DialogCloseAction::EaseInAction});
    dialog_ = dialog;
}

void BagPanel::onMakeCallback(const Reply<protocol::EquipMakeResponse>& reply) {
    if (!reply) return ShowError(reply.errorCode());
    game().takeRole(reply->roledata());
    // The tree reads its counts from the bag, so it is redrawn only after takeRole(). It may have
    // been closed since the request; the grid is refreshed either way.
    if (tree_) tree_->redrawMade();
    refreshItem();
    playEffect("music/effect/get.ogg");
}

namespace screens {

void openBagPanel() {
    show<BagPanel>();
}

}  // namespace screens
}  // namespace morvex
