/*
 * Runs a screen of three books, each with sub-tabs and pages of cards. Choosing a book selects its
 * first sub-tab, and that calls one of the three update methods, each of which goes through
 * `beginPages`, `addCard` per row and `endPages`. Cards first exist only as descriptions in
 * `pageCards_`, indexed like the pages of `pages_`, and become widgets when their page comes near.
 * A tap on one opens the dialog of its row, which can close the book in turn.
 */
#include "client/logic/atlas/atlas_panel.h"

#include <fmt/core.h>

#include <algorithm>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/atlas/atlas_equip_panel.h"
#include "client/logic/atlas/atlas_general_panel.h"
#include "client/logic/atlas/atlas_material_panel.h"
#include "client/logic/bag/bag.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/page_buttons.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout.h"
#include "tables/limits.h"

namespace morvex {

using namespace engine;
using utils::addAt;

namespace {

// Read at the `Book` value less one, as is `kSubTabTexts`, so both must keep the order of that
// enum.
constexpr const char* kBookKeys[] = {"general", "material", "equip"};
constexpr int kSubTabs = 6;
// A text's place, counted from 1, is also the filter value: it is compared with `type` for
// machines and `part` for equipment. Moving a text changes what it labels, and a list may not be
// longer than `kSubTabs`.
const std::vector<std::vector<const char*>> kSubTabTexts = {
    {"武将", "唯一武将"}, {"攻城器械", "守城器械", "通用器械"}, {"武器", "帽子", "衣服", "鞋子", "首饰", "宝物"}};

constexpr Size kPageSize{760, 500};
constexpr double kColumnPitch = 190;
constexpr double kRowPitch = 166;
constexpr double kNameDrop = 80;
constexpr double kArrowPause = 0.5;
constexpr double kBackToFirstPage = 0.2;
/// Machines that stand in cities and are not made.
constexpr int kFirstHiddenMachine = 2070, kLastHiddenMachine = 2076;
constexpr int kMarkZ = 20;

// Expects the label to be the button's first child. Any other kind of node makes the cast throw,
// and a button without children must not be passed.
Label& subTabLabel(Node& button) {
    return dynamic_cast<Label&>(*button.children().front());
}

}  // namespace

// `pages_` is looked up in `mainPanel`, so `mainPanel` must be declared first: members are
// initialised in the order of declaration.
AtlasPanel::AtlasPanel()
    : Screen("AtlasPanel"),
      mainPanel(addPanel("GUI/atlas.ExportJson")),
      pages_(mainPanel.find<PageView>("PageView_list")) {
    utils::onClick(mainPanel.find<Widget>("Button_close"), [this] { close(); });
    for (int book = kGenerals; book <= kEquipment; ++book) {
        utils::onClick(mainPanel.find<Widget>(fmt::format("Button_{}", kBookKeys[book - 1])),
                       [this, book] { selectBook(static_cast<Book>(book)); });
    }
    for (int subTab = 1; subTab <= kSubTabs; ++subTab) {
        utils::onClick(mainPanel.find<Widget>(fmt::format("Button_type{}", subTab)),
                       [this, subTab] { selectSubTab(subTab); });
    }
    selectBook(kGenerals);
    game().finishGuideStep(GuideFinish::AtlasOpened);
}

// Cards count from 1 and fill the left two columns, three rows down, before the right two. Card 8
// has `half` 1 and `inHalf` 1, so column 3 and row 0, which puts it at x = 190 * 3.5 = 665 and y =
// 500 - 83 + 14 = 431.
Vec2 AtlasPanel::cardPlace(int card) {
    const int half = (card - 1) / 6;
    const int inHalf = (card - 1) % 6;
    const int column = half * 2 + inHalf % 2;
    const int row = inHalf / 2;
    return {kColumnPitch * (column + 0.5), kPageSize.height - kRowPitch * (row + 0.5) + 14};
}

void AtlasPanel::selectBook(Book book) {
    for (int other = kGenerals; other <= kEquipment; ++other) {
        auto& button = mainPanel.find<Button>(fmt::format("Button_{}", kBookKeys[other - 1]));
        // The chosen button takes no touches, so tapping it again does not rebuild the pages.
        button.setTouchEnabled(other != book);
        button.setImages(other == book ? "UI/btn_book1.png" : "UI/btn_book2.png");
    }
    updateMain(book);
}

void AtlasPanel::updateMain(Book book) {
    // Set before `selectSubTab` is called below, since that method picks the update by `book_`.
    book_ = book;
    const std::vector<const char*>& texts = kSubTabTexts[book - 1];
    for (int subTab = 1; subTab <= kSubTabs; ++subTab) {
        Node& button = mainPanel.find(fmt::format("Button_type{}", subTab));
        // Books have fewer sub-tabs than there are buttons; the machines use three of six and the
        // rest are hidden.
        button.setVisible(subTab <= std::ssize(texts));
        if (subTab <= std::ssize(texts)) subTabLabel(button).setText(texts[subTab - 1]);
    }
    selectSubTab(1);
}

void AtlasPanel::selectSubTab(int subTab) {
    subTab_ = subTab;
    for (int other = 1; other <= kSubTabs; ++other) {
        auto& button = mainPanel.find<Button>(fmt::format("Button_type{}", other));
        button.setTouchEnabled(other != subTab);
        button.setImages(other == subTab ? "UI/btn_atlas.png" : "UI/btn_atlas2.png");
        subTabLabel(button).setTextColor(other == subTab ? color::yellow : color::white);
    }
    switch (book_) {
        case kGenerals: return updateGeneral(subTab);
        case kMachines: return updateMaterial(subTab);
        case kEquipment: return updateEquip(subTab);
    }
}

// Empties both containers together, because one page number is used to index both.
void AtlasPanel::beginPages() {
    pages_.removeAllPages();
    pageCards_.clear();
}

void AtlasPanel::addCard(Card card) {
    // Opens a page for the first card and again whenever the last one is full. The sheet stays
    // empty for now; `drawPage` fills it.
    if (pageCards_.empty() || pageCards_.back().size() == kCardsOnAPage) {
        pages_.addPage(std::make_unique<Layout>(kPageSize));
        pageCards_.emplace_back();
    }
    pageCards_.back().push_back(std::move(card));
}

void AtlasPanel::drawPage(int page) {
    Node& sheet = *pages_.children().at(page);
    // A sheet with children has been drawn already, so calling this repeatedly for the same page
    // costs little and adds nothing twice.
    if (!sheet.children().empty()) return;
    for (size_t place = 0; place < pageCards_[page].size(); ++place) {
        const Card& card = pageCards_[page][place];
        const Vec2 at = cardPlace(place + 1);
        Widget& icon = addAt(sheet, card.icon(), at);
        icon.setName(card.name);
        Node& plate = addAt(sheet, utils::getImage("UI/bg_bookName.png"), at - Vec2{0, kNameDrop});
        utils::addCentered(plate, utils::getOutlinedText(card.title, card.titleSize, color::yellow));
        // `open` is copied out of the card, because the card lives in `pageCards_` and is gone
        // after the next `beginPages`. Taps are ignored while `canClick` is false, just after an
        // arrow was used.
        utils::onClick(icon, [this, open = card.open] {
            if (canClick) open();
        });
        // Optional, and set only for generals. It runs last because it adds its marks to the
        // finished icon.
        if (card.decorate) card.decorate(icon);
    }
}

void AtlasPanel::drawNearPages() {
    // Pages are drawn as they come near, so that a long book opens as fast as a short one.
    for (int page = pages_.currentPage() - 1; page <= pages_.currentPage() + 1; ++page) {
        if (page >= 0 && page < pages_.pageCount()) drawPage(page);
    }
}

void AtlasPanel::refreshArrows() {
    drawNearPages();
    updatePageBtn(mainPanel.find("Button_prev"), mainPanel.find("Button_next"), pages_);
    // The listener leads back here, so turning a page draws its new neighbours and updates the
    // arrows.
    pages_.setTurnListener([this] { refreshArrows(); });
}

void AtlasPanel::endPages(bool keepPage, int page) {
    utils::onClick(mainPanel.find<Widget>("Button_prev"), [this] { turn(-1); });
    utils::onClick(mainPanel.find<Widget>("Button_next"), [this] { turn(1); });
    // A kept page is held within the new count: page 5 of a list that now has 4 pages becomes 3,
    // and an empty list gives 0.
    pages_.jumpToPage(keepPage ? std::min(page, std::max(0, pages_.pageCount() - 1)) : 0);
    refreshArrows();
    if (keepPage) return;
    scheduleOnce(kBackToFirstPage, [this] {
        // The count is tested when the timer fires, since the list may be empty or rebuilt by
        // then.
        if (pages_.pageCount() > 0) pages_.scrollToPage(0);
        refreshArrows();
    });
}

void AtlasPanel::turn(int step) {
    canClick = false;
    // The inner `max` keeps the upper bound at 0 when there are no pages; `std::clamp` is
    // undefined if the upper bound lies below the lower.
    pages_.scrollToPage(std::clamp(pages_.currentPage() + step, 0, std::max(0, pages_.pageCount() - 1)));
    refreshArrows();
    scheduleOnce(kArrowPause, [this] { canClick = true; });
}

void AtlasPanel::updateGeneral(int subTab, bool keepPage) {
    // Read before `beginPages` removes the pages it refers to.
    const int page = pages_.currentPage();
    beginPages();
    std::vector<const tables::GeneralRow*> rows;
    for (const tables::GeneralRow& row : cfg().general) {
        // Sub-tab 2 takes the generals on the unique list, any other value the rest, so each
        // general falls under one of the two sub-tabs.
        if (cfg().isGeneralInUnique(row.id) == (subTab == 2)) rows.push_back(&row);
    }
    // Lower stars come first, and equal stars go by id.
    std::ranges::stable_sort(rows, {}, [](const auto* row) { return std::pair(row->star, row->id); });
    for (const tables::GeneralRow* row : rows) {
        // The callbacks copy the pointer to the table row, not a reference to `rows`, which ends
        // with this method while the cards live on.
        addCard(
            {.icon = [row] { return box::getGeneralIcon(row->id, row->star, {.withBadge = true, .withStars = true}); },
             .name = fmt::format("Atlas_general_{}", row->id),
             .title = row->name,
             .titleSize = 26,
             .open = [this, row] { show<AtlasGeneralPanel>(*row, *this); },
             .decorate = [row](Widget& card) { markGeneral(card, *row); }});
    }
    endPages(keepPage, page);
}

void AtlasPanel::markGeneral(Widget& card, const tables::GeneralRow& row) {
    // The two marks exclude each other: an owned general gets the recruit mark and no red one,
    // however many souls there are.
    if (game().role->findGeneralByCfgId(row.id)) {
        utils::addCentered(card, utils::getImage("UI/mark_recruit.png")).setZOrder(kMarkZ);
    } else if (bag::getItemCount(row.upItem) >= tables::soulsToRecruit(row.star)) {
        const Size size = card.contentSize();
        addAt(card, utils::getImage("UI/mark_red.png"), {size.width - 10, size.height - 10}).setZOrder(kMarkZ);
    }
    // Gives the guide its card. As cards are drawn late, the anchor is set when the page of this
    // general is drawn, not when the book opens.
    if (row.name == kAnchorGeneral) anchors().Btn_Atlas_General1 = card;
}

void AtlasPanel::updateMaterial(int subTab) {
    beginPages();
    for (const tables::MaterialRow& row : cfg().material) {
        // Both ends of the hidden range are left out too, so 2070 and 2076 do not appear. The rest
        // keep the order of the table.
        if (row.type != subTab || (row.id >= kFirstHiddenMachine && row.id <= kLastHiddenMachine)) continue;
        addCard({.icon = [id = row.id] { return box::getMaterialIcon(id, false, true); },
                 .name = fmt::format("Atlas_machine_{}", row.id),
                 .title = row.name,
                 .titleSize = 22,
                 .open = [this, &row] { show<AtlasMaterialPanel>(row, *this); }});
    }
    endPages(false, 0);
}

void AtlasPanel::updateEquip(int subTab) {
    beginPages();
    std::vector<const tables::EquipRow*> rows;
    for (const tables::EquipRow& row : cfg().equip) {
        if (row.part == subTab) rows.push_back(&row);
    }
    // All rows here share one `part`, so in effect they are sorted by quality and then by id.
    std::ranges::stable_sort(rows, {}, [](const auto* row) { return std::tuple(row->quality, row->part, row->id); });
    for (const tables::EquipRow* row : rows) {
        addCard({.icon = [id = row->id] { return box::getEquipIcon(id); },
                 .name = fmt::format("Atlas_equip_{}", row->id),
                 .title = row->name,
                 .titleSize = 22,
                 // The dialog may outlive the book, which can close under it.
                 .open =
                     [this, id = row->id] {
                         screens::openAtlasEquipPanel(id, [book = engine::Weak<AtlasPanel>(*this)] {
                             if (book) book->close();
                         });
                     }});
    }
    endPages(false, 0);
}

namespace screens {

void openAtlasPanel() {
    show<AtlasPanel>();
}

}  // namespace screens
}  // namespace morvex
