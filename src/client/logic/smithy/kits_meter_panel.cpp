/*
 * Shows the kit bags as pages of slots, with a grid of the carried kits that fit the bag in view.
 * index_ is the one-based bag in view, while the page view counts from zero. Turning to another
 * page relists the grid for that bag, and tapping a kit opens a card whose button sends a use or
 * unuse request. Nothing changes locally at that moment: the reply brings a new role, which
 * onChanged stores before it rebuilds both the pages and the grid from it.
 */
#include "client/logic/smithy/kits_meter_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/text/formats.h"
#include "client/text/strings.h"
#include "client/widgets/card_grid.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/ui/layout_reader.h"
#include "proto/smithy.pb.h"

namespace morvex {

using namespace engine;

namespace {

// Indexed by bag - 1 in addBonusLines, so the order follows the bags and there must be a note for
// every bag up to kBags.
constexpr const char* kNotes[] = {"[仅对力量英雄有效]", "[仅对敏捷英雄有效]", "[仅对智力英雄有效]",
                                  "[任意属性英雄有效]"};
/// Counter-clockwise from the top, on the 465 by 600 page.
constexpr Vec2 kSlots[] = {{231, 533}, {82, 452}, {82, 302}, {231, 223}, {382, 302}, {382, 452}};
constexpr CardGrid kGrid{.columns = 3, .pitch = {120, 120}, .first = {70, 60}, .leastRows = 5};
constexpr Color kBrown{196, 140, 72};

std::string bagPicture(int bag) {
    return fmt::format("UI/bg_bag{}.png", bag);
}

// Kind 1 gives 30000 and kind 2 gives 30005, so the ids of neighbouring kinds lie five apart. The
// result need not have a row; makePage looks it up before using it.
int firstKitOf(int kind) {
    return 5 * kind + 29995;
}

// Null when the table has no such row, which addBonusLines has to allow for.
const tables::KitsMeterRow* meterRow(int bag, int level) {
    return findRow(cfg().kitsMeter, rules::kitsMeterRow(bag, level));
}

// A bag without a condition list yields six zeros, so callers can walk six slots without a
// separate check.
std::array<int, 6> kindsOf(int bag) {
    return cfg().getKitsConditionList(bag).value_or(std::array<int, 6>{});
}

// Kits whose id has no row are dropped here, which is what lets setLevelOf and makePage read
// cfg().kits.at() without checking again. Use this rather than the role's kits directly, or that
// lookup can throw.
std::vector<WornKit> wornIn(int bag) {
    std::vector<WornKit> worn;
    for (const WornKit& kit : game().role->kits) {
        if (kit.index != bag) continue;
        if (findRow(cfg().kits, kit.cfgId)) {
            worn.push_back(kit);
        } else {
            cclogOnce("the kit %d worn in bag %d has no row and is left out", kit.cfgId, bag);
        }
    }
    return worn;
}

}  // namespace

// Property 0 means no bonus and gives an empty string whatever the value is. Skill bonuses are
// numbered from kFirstSkillBonus, so that id plus 2 names the third skill.
std::string KitsMeterPanel::bonusText(int property, double value) {
    if (property == 0) return "";
    std::string name;
    if (property >= tables::kFirstSkillBonus) {
        name = "技能" + getNumberText(property - tables::kFirstSkillBonus + 1) + "等级";
    } else if (const tables::AttributeRow* row = findRow(cfg().attribute, property)) {
        name = row->name;
    }
    return name + "+" + utils::numberText(value);
}

// A kit without a row does not count towards a full set, since wornIn has left it out. Levels 5,
// 5, 4, 3, 5 and 5 give 3, while five kits give 0 however high they are. The search starts from
// kKitLevels, so the result cannot exceed it.
int KitsMeterPanel::setLevelOf(int bag) {
    const std::vector<WornKit> worn = wornIn(bag);
    if (std::ssize(worn) < rules::kKitsInASet) return 0;
    int lowest = rules::kKitLevels;
    for (const WornKit& kit : worn) lowest = std::min(lowest, cfg().kits.at(kit.cfgId).level);
    return lowest;
}

KitsMeterPanel::KitsMeterPanel()
    : root_(addChild(loadLayout("GUI/kits_meter.ExportJson"))),
      pages_(root_.find<PageView>("PageView_bags")),
      list_(root_.find<ScrollView>("ScrollView_kits")) {
    setContentSize(root_.contentSize());
    game().viewName = "KitsMeterPanel";
    utils::onClick(root_.find<Widget>("Button_previous"), [this] { pages_.scrollToPage(pages_.currentPage() - 1); });
    utils::onClick(root_.find<Widget>("Button_next"), [this] { pages_.scrollToPage(pages_.currentPage() + 1); });
    pages_.setTurnListener([this] {
        updateArrows();
        // Comparing first spares a second build of the grid when the page that comes to rest is
        // the bag already listed, as after the jump back in initPageView.
        if (pages_.currentPage() + 1 != index_) initBag(pages_.currentPage() + 1);
    });
    initPageView();
    initBag(1);
    // Both replies carry the whole role, so one template handles wearing and taking off alike.
    dispatcher().on(this, &KitsMeterPanel::onChanged<protocol::KitsUseResponse>);
    dispatcher().on(this, &KitsMeterPanel::onChanged<protocol::KitsUnuseResponse>);
}

// The pages

void KitsMeterPanel::initPageView() {
    pages_.removeAllPages();
    // The bags' large pictures decode beside the frame loop while the pages are made.
    std::vector<std::string> bags;
    for (int bag = 1; bag <= kBags; ++bag) bags.push_back(bagPicture(bag));
    director().spriteFrames().prefetch(bags);
    for (int bag = 1; bag <= kBags; ++bag) pages_.addPage(makePage(bag));
    // The rebuilt pages are brought back to the bag that was in view: with index_ at 3 this is
    // page 2.
    pages_.jumpToPage(index_ - 1);
    updateArrows();
}

// The page is returned detached and the caller takes ownership. What is worn is read once, here,
// so a change of role shows up after the pages are made again.
std::unique_ptr<Widget> KitsMeterPanel::makePage(int bag) {
    auto page = std::make_unique<Widget>();
    page->setContentSize(pages_.contentSize());
    page->setName(fmt::format("Page_bag{}", bag));
    utils::addCentered(*page, utils::getImage(bagPicture(bag)));
    const std::array<int, 6> kinds = kindsOf(bag);
    // Borrowed pointers to frames that the page owns, kept so that the worn kits can be hung on
    // the frame of their slot.
    std::array<Node*, 6> slots{};
    for (size_t slot = 0; slot < kinds.size(); ++slot) {
        Node& frame = utils::addAt(*page, utils::getImage("UI/box_110.png"), kSlots[slot]);
        frame.setName(fmt::format("Slot_{}_{}", bag, slot + 1));
        // The slot's own picture takes its number from the kind's first kit: an icon of 100 loads
        // icon/item/108.png. Without a row the frame stays bare.
        if (const tables::KitRow* first = findRow(cfg().kits, firstKitOf(kinds[slot])))
            utils::addCentered(frame, utils::getImage(fmt::format("icon/item/{}.png", first->icon + 8)));
        slots[slot] = &frame;
    }
    for (const WornKit& kit : wornIn(bag)) {
        // The position of the kit's type among the bag's kinds is its slot; a type that is not
        // among them has no place on the page and is passed over.
        const auto slot = std::ranges::find(kinds, cfg().kits.at(kit.cfgId).type);
        if (slot == kinds.end()) continue;
        box::Icon icon = box::getGemIcon(kit.cfgId);
        icon->setName(fmt::format("Worn_{}_{}", bag, slot - kinds.begin() + 1));
        ImageView& shown = utils::addCentered(*slots[slot - kinds.begin()], std::move(icon));
        utils::onClick(shown, [bag, id = kit.cfgId] {
            // The unload handler must close the card, yet it is written before createGem has
            // returned one. The shared holder is filled by the assignment afterwards, and its weak
            // reference keeps the card from holding itself alive.
            auto card = std::make_shared<Weak<Dialog>>();
            *card = Tips::createGem(id, {.unload = [card, bag, id] {
                                        if (*card) (*card)->close();
                                        protocol::KitsUnuseRequest request;
                                        request.set_index(bag);
                                        request.set_cfgid(id);
                                        game().send(request);
                                    }});
        });
    }
    auto board = utils::getLayoutWidget({450, 150}, "UI/bg_inner3.png");
    board->setOpacity(0.6 * 255);
    board->setCascading(false);
    addBonusLines(*board, bag);
    utils::addAt(*page, std::move(board), {page->contentSize().width / 2, 8}, anchor::kBottom);
    return page;
}

void KitsMeterPanel::addBonusLines(Node& board, int bag) {
    utils::addAt(board, utils::getOutlinedText("附加属性", 22, kBrown), {16, 130}, anchor::kLeft);
    utils::addAt(board, utils::getOutlinedText(kNotes[bag - 1], 20, color::green), {434, 130}, anchor::kRight);
    const int setLevel = setLevelOf(bag);
    // Each tier shows its own level's row until the set reaches it, then the set level's row, in white.
    constexpr struct {
        const char* label;
        int level;
        // Positions in the row's bonuses, where -1 leaves the column empty. The tiers together use
        // positions 0 to 4.
        std::array<int, 2> lines;
        double y;
    } kTiers[] = {{"LV1", 1, {0, -1}, 96}, {"LV3", 3, {1, 2}, 60}, {"LV5", 5, {3, 4}, 24}};
    for (const auto& tier : kTiers) {
        // With a set level of 4, LV1 and LV3 are white and both read row 4, while LV5 stays gray
        // and reads row 5.
        const bool lit = setLevel >= tier.level;
        const Color tone = lit ? color::white : color::gray;
        const tables::KitsMeterRow* row = meterRow(bag, lit ? setLevel : tier.level);
        utils::addAt(board, utils::getOutlinedText(tier.label, 20, tone), {16, tier.y}, anchor::kLeft);
        for (size_t column = 0; column < tier.lines.size(); ++column) {
            if (tier.lines[column] < 0 || !row) continue;
            const tables::Bonus& bonus = row->bonuses[tier.lines[column]];
            auto text = utils::getOutlinedText(bonusText(bonus.property, bonus.var), 20, tone);
            text->setName(fmt::format("Label_bonus_{}_{}", bag, tier.lines[column] + 1));
            utils::addAt(board, std::move(text), {80 + 185.0 * column, tier.y}, anchor::kLeft);
        }
    }
}

// Hides the arrow at either end, where a tap would ask for page -1 or page kBags.
void KitsMeterPanel::updateArrows() {
    const int page = pages_.currentPage();
    root_.find("Button_previous").setVisible(page > 0);
    root_.find("Button_next").setVisible(page < kBags - 1);
}

// The list

void KitsMeterPanel::initBag(int bag) {
    // Set before anything else because the turn listener compares against it and the equip handler
    // sends it.
    index_ = bag;
    const std::array<int, 6> kinds = kindsOf(bag);
    std::vector<Item> kits;
    for (const Item& item : game().role->bag.items) {
        if (item.type != tables::ItemType::kKit) continue;
        const tables::KitRow* row = findRow(cfg().kits, item.cfgId);
        if (!row) {
            cclogOnce("the kit %d has no row %d and is left out", item.id, item.cfgId);
            continue;
        }
        // Matching kits are collected first, since the number of rows and the inner height depend
        // on how many there are.
        if (std::ranges::find(kinds, row->type) != kinds.end()) kits.push_back(item);
    }
    const size_t rows = kGrid.rows(kits.size());
    const double height = kGrid.height(kits.size(), list_.contentSize().height);
    list_.removeAllChildren();
    list_.setInnerSize({list_.contentSize().width, height});
    // Whole rows are framed: four kits in five rows make 15 cells, of which cells 4 to 14 stay
    // empty.
    for (size_t cell = 0; cell < rows * kGrid.columns; ++cell) {
        Node& frame = utils::addAt(list_, utils::getImage("UI/box.png"), kGrid.centre(cell, height));
        if (cell >= kits.size()) continue;
        const Item& kit = kits[cell];
        box::Icon icon = box::getGemIcon(kit.cfgId);
        icon->setName(fmt::format("Kit_{}", kit.cfgId));
        if (kit.amount > 0) {
            auto amount = utils::getOutlinedText(std::to_string(kit.amount), 20);
            amount->place({icon->contentSize().width - 8, 6}, anchor::kBottomRight);
            icon->addChild(std::move(amount), 5);
        }
        // The icon is given away here, so its name and amount have to be attached before; the
        // handler goes on the returned reference.
        ImageView& shown = utils::addCentered(frame, std::move(icon));
        // The id is copied because the local list of kits is gone by the time of a tap.
        utils::onClick(shown, [this, id = kit.cfgId] {
            auto card = std::make_shared<Weak<Dialog>>();
            *card = Tips::createGem(id, {.equip = [this, card, id] {
                                        if (*card) (*card)->close();
                                        protocol::KitsUseRequest request;
                                        // Read when the button is pressed, unlike the bag in
                                        // makePage's handler, which is fixed by the page it sits
                                        // on.
                                        request.set_index(index_);
                                        request.set_cfgid(id);
                                        game().send(request);
                                    }});
        });
    }
}

// Replies

template <class Body>
void KitsMeterPanel::onChanged(const Reply<Body>& reply) {
    // A failed reply leaves the role, the pages and the grid as they were.
    if (!succeeded(reply)) return;
    // The role has to be replaced first, because both rebuilds read the worn and carried kits from
    // it.
    game().takeRole(reply->roledata());
    initPageView();
    initBag(index_);
}

}  // namespace morvex
