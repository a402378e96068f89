/*
 * Shows the bag's equipment as a grid sorted from the best piece down, with pieces that the chosen
 * general cannot wear in gray. fillGrid collects the entries and sets the content height, and
 * addShownRows then makes the rows near the view as the grid scrolls. A tap opens cards from which
 * a piece can be worn or sold. The scroll position is saved in the parent beforehand, because a
 * successful reply rebuilds the parent and hands the position back to it.
 */
#include "client/logic/role/role_bag_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/widgets/card_grid.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "proto/general.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kView{510, 420};
constexpr double kCell = 120;
constexpr int kWeaponPart = 1;
// Four cells of 120 take 480 of the 510 width, which leaves 15 at each side; the first centre is
// at x = 75 and the last at 435.
constexpr CardGrid kGrid{.columns = 4, .pitch = {kCell, kCell}, .first = {15 + kCell / 2, kCell / 2}, .leastRows = 4};

struct Entry {
    Item item;
    const tables::EquipRow* row;
};

std::vector<Entry> equipmentInBag() {
    std::vector<Entry> entries;
    for (const Item& item : game().role->bag.equipment()) {
        // Pieces without a config row are dropped here, so the rest of the panel can use the row
        // pointer unchecked.
        if (const tables::EquipRow* row = findRow(cfg().equip, item.cfgId)) {
            entries.push_back({item, row});
        } else {
            cclogOnce("the equipment %d has no row %d and is left out", item.id, item.cfgId);
        }
    }
    // Higher equipLevel comes first, then the lower row id, and equal pieces keep their bag order:
    // (level 3, id 7), (5, 9), (5, 2) becomes (5, 2), (5, 9), (3, 7).
    std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) {
        if (a.row->equipLevel != b.row->equipLevel) return a.row->equipLevel > b.row->equipLevel;
        return a.row->id < b.row->id;
    });
    return entries;
}

// Compares the id of the piece itself, not its cfgId, so a second copy of a known piece still
// counts as new.
bool isSeen(const Item& item) {
    return std::ranges::count(game().equipList, item.id, &Item::id) > 0;
}

}  // namespace

const char* RoleBagPanel::jobText(int job) {
    constexpr const char* kTexts[] = {"无要求",       "力量系",       "敏捷系",      "智力系",
                                      "力量、敏捷系", "力量、智力系", "敏捷、智力系"};
    return job >= 0 && job <= 6 ? kTexts[job] : "";
}

RoleBagPanel::RoleBagPanel(const General* general, GeneralPanel& parent)
    : parent_(parent), grid_(add<ScrollView>(kView, ScrollView::Direction::Vertical)) {
    if (general) general_ = *general;
    setContentSize(kView);
    grid_.setName("ScrollView_bag");
    grid_.setClipping(true);
    game().viewName = "RoleBagPanel";
    fillGrid();
    dispatcher().on(this, &RoleBagPanel::onChanged<protocol::ItemEquipResponse>);
    dispatcher().on(this, &RoleBagPanel::onChanged<protocol::ItemUnEquipResponse>);
    dispatcher().on(this, &RoleBagPanel::onChanged<protocol::SellEquipResponse>);
    dispatcher().on(this, &RoleBagPanel::onChanged<protocol::SellPropResponse>);
    dispatcher().on(this, &RoleBagPanel::onChanged<protocol::SellGemResponse>);
}

void RoleBagPanel::closeTab() {
    // This list is what isSeen checks, so the marks on new pieces last until the tab is closed.
    game().equipList = bag::getAllEquip();
}

// The order matters: rows_, maxHeight_ and builtRows_ must match the new entries before the first
// addShownRows call. builtRows_ is reset together with the removal of the old nodes, else their
// rows would stay blank.
void RoleBagPanel::fillGrid() {
    entries_.clear();
    for (const Entry& entry : equipmentInBag()) entries_.push_back({entry.item, entry.row});
    fittingWeapon_ = findFittingWeapon();
    rows_ = kGrid.rows(entries_.size());
    maxHeight_ = kGrid.height(entries_.size());
    grid_.removeAllChildren();
    grid_.setInnerSize({kView.width, maxHeight_});
    builtRows_.assign(rows_, false);
    grid_.setScrollListener([this] { addShownRows(); });
    addShownRows();
    // The guide's anchor is there even while its row is out of sight.
    if (fittingWeapon_) addRow(*fittingWeapon_ / kGrid.columns);
}

bool RoleBagPanel::canWear(const tables::EquipRow& piece) const {
    return general_ && piece.fitsType(cfg().general.at(general_->cfgGeneralId).type) &&
           general_->level >= piece.useLevel;
}

/// The grid goes from the best piece down, so the first weapon that he can wear is the best of them.
std::optional<size_t> RoleBagPanel::findFittingWeapon() const {
    const auto fitting = std::ranges::find_if(
        entries_, [this](const auto& entry) { return entry.second->part == kWeaponPart && canWear(*entry.second); });
    if (fitting == entries_.end()) return {};
    return static_cast<size_t>(fitting - entries_.begin());
}

/// Rows are made as they come into sight, so that a bag of hundreds of pieces opens at once.
void RoleBagPanel::addShownRows() {
    const double top = maxHeight_ + grid_.innerPosition().y - kView.height;  // hidden above the view
    // One spare row is made on each side. With a content height of 1200 and an inner position of
    // -390, top is 390, first is 2 and last is 7, while rows 3 to 6 are in sight. The clamp to 0
    // keeps a negative value out of the conversion to size_t.
    const auto first = static_cast<size_t>(std::max(0.0, top / kCell - 1));
    const auto last = static_cast<size_t>((top + kView.height) / kCell + 1);
    for (size_t row = first; row <= last && row < rows_; ++row) addRow(row);
}

void RoleBagPanel::addRow(size_t row) {
    if (builtRows_.at(row)) return;
    builtRows_[row] = true;
    for (size_t cell = row * kGrid.columns; cell < (row + 1) * kGrid.columns; ++cell) {
        Node& frame = utils::addAt(grid_, utils::getImage(box::getItemBox(0)), kGrid.centre(cell, maxHeight_));
        if (cell >= entries_.size()) continue;
        const auto& [item, piece] = entries_[cell];
        box::Icon icon = box::getItemIcon(item.cfgId);
        if (!canWear(*piece)) icon->setColor(color::gray);
        if (item.amount > 0) {
            auto amount = utils::getOutlinedText(std::to_string(item.amount), 20);
            amount->place({icon->contentSize().width - 8, 6}, anchor::kBottomRight);
            icon->addChild(std::move(amount), 5);
        }
        if (!isSeen(item)) {
            auto mark = utils::getImage("UI/mark_new.png");
            mark->place({8, icon->contentSize().height - 8}, anchor::kTopLeft);
            icon->addChild(std::move(mark), 6);
        }
        ImageView& shown = utils::addCentered(frame, std::move(icon));
        shown.setName(fmt::format("Bag_item_{}", cell + 1));
        // The handler holds its own copy of the item, so it does not depend on entries_, which
        // fillGrid clears.
        utils::onClick(shown, [this, item = item] { onItemTapped(item); });
        if (cell == fittingWeapon_) anchors().Btn_General_Equip_Btn1 = shown;
    }
}

void RoleBagPanel::onItemTapped(const Item& item) {
    game().finishGuideStep(GuideFinish::BagEquipTapped, item.cfgId);
    if (!general_) return;
    const tables::EquipRow& row = cfg().equip.at(item.cfgId);
    const bool fitsJob = row.fitsType(cfg().general.at(general_->cfgGeneralId).type);
    const bool levelTooLow = general_->level < row.useLevel;
    if (fitsJob && !levelTooLow) {
        // The handlers are built before the cards exist, so they share a list that is filled once
        // createEquipCompare returns. The pointers are weak, so cards that are already gone are
        // skipped.
        auto cards = std::make_shared<std::vector<Weak<Dialog>>>();
        const auto closeAll = [cards] {
            for (const Weak<Dialog>& card : *cards) {
                if (card) card->close();
            }
        };
        *cards = Tips::createEquipCompare(*general_, item.cfgId,
                                          {.equip =
                                               [this, closeAll, id = item.cfgId] {
                                                   closeAll();
                                                   equip(id);
                                               },
                                           .sell =
                                               [this, closeAll, item] {
                                                   closeAll();
                                                   sell(item);
                                               }});
        return;
    }
    auto card = std::make_shared<Weak<Dialog>>();
    *card = Tips::createEquip(item.cfgId,
                              {.sell =
                                   [this, card, item] {
                                       if (*card) (*card)->close();
                                       sell(item);
                                   }},
                              {.wrongJob = !fitsJob, .levelTooLow = levelTooLow});
}

// general_ must be set here; onItemTapped checks it before it offers this action.
void RoleBagPanel::equip(int cfgId) {
    game().viewName = "RoleBagPanel";
    savePercent();
    protocol::ItemEquipRequest request;
    request.set_cfgitemid(cfgId);
    request.set_generalid(general_->id);
    sendAndWait(request);
}

void RoleBagPanel::sell(const Item& item) {
    game().viewName = "RoleBagPanel";
    savePercent();
    screens::openSellPropDialog(item);
}

void RoleBagPanel::unEquip(int cfgId) {
    if (!general_) return;
    savePercent();
    protocol::ItemUnEquipRequest request;
    request.set_cfgitemid(cfgId);
    request.set_generalid(general_->id);
    sendAndWait(request);
}

void RoleBagPanel::savePercent() {
    // With a content height of 1200 the range is 780, so an inner position of -780 gives 0, -390
    // gives 50 and 0 gives 100. Content that fits the view gives 0, which also avoids a division
    // by zero.
    const double range = maxHeight_ - kView.height;
    parent_.percent = range > 0 ? 100 * (grid_.innerPosition().y + range) / range : 0;
}

void RoleBagPanel::scrollTo(double percent) {
    grid_.scrollToPercentVertical(percent);
    addShownRows();
}

// Shared by the five replies that change the bag. A refusal shows an alert and leaves the grid as
// it is. On success the parent is rebuilt, possibly along with this tab, so parent_ is copied to a
// local first and its saved percent is passed to update.
template <class Body>
void RoleBagPanel::onChanged(const Reply<Body>& reply) {
    cclog("bag error_code %s", reply.errorCode());
    if (!reply) return alert(ErrorCode(reply.errorCode()));
    game().buildRole(reply->roledata());
    GeneralPanel& parent = parent_;
    parent.initUI();
    parent.update(parent.percent);
    if constexpr (std::is_same_v<Body, protocol::ItemEquipResponse>) {
        game().finishGuideStep(GuideFinish::WeaponWorn);
        game().viewName = "GeneralPanel";
    }
}

}  // namespace morvex
