/*
 * Composes a kit from a chosen product: a list row calls update, which draws the material, cost
 * and rate, and compose sends the product along with the blessing item if one is laid in.
 * cfgBlessID_ is 0 or kBlessing and decides what the request carries; drawBlessingSlot sets it
 * back to 0 and addBlessing fills it. shownBlessings_ keeps the count of the last drawing, so the
 * timer redraws the slot only when the bag differs. Replies take the new role data before drawing
 * anything from the bag.
 */
#include "client/logic/smithy/gem_compose_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/sound.h"
#include "client/text/strings.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"
#include "proto/smithy.pb.h"
#include "rules/smithy.h"

namespace morvex {

using namespace engine;

namespace {

// Kits of this level are products only, so the headers stop one level below, at 4.
constexpr int kTopKitLevel = 5;
constexpr int kBlessingBought = 10;
// The price of the whole lot of ten, not of one item. The card and the request both use it, so
// what is shown is what is sent.
constexpr int kBlessingPrice = kBlessingBought * rules::kBlessingStonePrice;
constexpr double kBagCheckSeconds = 0.1;
constexpr double kOutcomeAside = 190;

// Sorted by id because rowsOf pairs two of these lists by position.
std::vector<int> kitsOfLevel(int level) {
    std::vector<int> ids;
    for (const tables::KitRow& kit : cfg().kits) {
        if (kit.level == level) ids.push_back(kit.id);
    }
    std::ranges::sort(ids);
    return ids;
}

// A title's position is the material level: header 1 lists the products made from kits of level 1.
std::vector<std::string> levelTitles() {
    std::vector<std::string> titles;
    for (int level = 1; level < kTopKitLevel; ++level) titles.push_back(getNumberText(level) + "级锦囊");
    return titles;
}

}  // namespace

int GemComposePanel::costOf(int productLevel) {
    return rules::kitComposeCost(productLevel);
}

// The lowest id of a level goes with the lowest of the next, and so on; with three materials and
// two products there are two rows. The tables have to keep this order in step with stoneCompose,
// from which update takes the material.
std::vector<std::pair<int, int>> GemComposePanel::rowsOf(int level) {
    const std::vector<int> materials = kitsOfLevel(level);
    const std::vector<int> products = kitsOfLevel(level + 1);
    std::vector<std::pair<int, int>> rows;
    for (size_t i = 0; i < materials.size() && i < products.size(); ++i) rows.emplace_back(materials[i], products[i]);
    return rows;
}

GemComposePanel::GemComposePanel()
    : root_(addChild(loadLayout("GUI/kits_compose.ExportJson"))),
      headers_(utils::addAt(
          root_.find("Panel_headers"),
          std::make_unique<HeaderColumn>(levelTitles(), [this](int level, ScrollView& list) { fillList(level, list); }),
          {0, 0}, anchor::kBottomLeft)) {
    setContentSize(root_.contentSize());
    game().viewName = "GemComposePanel";
    // No product is chosen yet; update writes the real rate.
    root_.find<Label>("Label_rate").setText("成功率  0%");
    root_.find<Label>("Label_extra").setText("");
    utils::onClick(root_.find<Widget>("Button_compose"), [this] { compose(); });
    // Also sets shownBlessings_, so the timer started below has a count to compare with.
    drawBlessingSlot();
    dispatcher().on(this, &GemComposePanel::onCompose);
    dispatcher().on(this, &GemComposePanel::onBuyItem);
    // A purchase, a push or a reply of another screen may change the bag: the slot follows it, kit chosen or not.
    schedule(kBagCheckSeconds, [this] { followBag(); });
}

// The level lists

void GemComposePanel::fillList(int level, ScrollView& list) {
    std::vector<ListRow> rows;
    for (const auto& [material, product] : rowsOf(level)) {
        const tables::KitRow* row = findRow(cfg().kits, product);
        if (!row) continue;
        // The makeable count is a whole division: at two kits a composition, five owned make 2.
        rows.push_back({.id = product,
                        .icon = row->icon,
                        .quality = row->quality,
                        .name = row->name,
                        .makeable = bag::getItemCount(material) / rules::kKitsToCompose,
                        .onPicture =
                            [this, product] {
                                Tips::createGem(product);
                                update(product);
                            },
                        .onRow = [this, product] { update(product); }});
    }
    fillRows(list, rows);
}

// The composition

void GemComposePanel::update(int productId) {
    const tables::KitRow* row = findRow(cfg().kits, productId);
    if (!row) return;
    // The outcome belongs to the last roll. This is why onCompose calls showOutcome after update:
    // the other way round, the new line would vanish at once.
    if (outcome_) outcome_->removeFromParent();
    cfgID_ = productId;
    const int material = row->stoneCompose;
    const std::int64_t owned = bag::getItemCount(material);
    Node& productBox = root_.find("Panel_product");
    Node& materialBox = root_.find("Panel_material");
    productBox.removeAllChildren();
    materialBox.removeAllChildren();

    Widget& product = utils::addCentered(productBox, box::getGemIcon(productId));
    utils::onClick(product, [productId] { Tips::createGem(productId); });
    auto& name = root_.find<Label>("Label_name");
    name.setText(row->name);
    name.setTextColor(color::getQualityColor(row->quality));

    // A material without a row gets no icon, but its count is still drawn.
    if (findRow(cfg().kits, material)) {
        Widget& materialIcon = utils::addCentered(materialBox, box::getGemIcon(material));
        utils::onClick(materialIcon, [material] { Tips::createGem(material); });
    }
    auto count = utils::getTextWidget({.content = fmt::format("{}/{}", owned, rules::kKitsToCompose),
                                       .fontSize = 22,
                                       .fontColor = owned < rules::kKitsToCompose ? color::red : color::green,
                                       .outLineColor = color::black,
                                       .outLineSize = 2});
    utils::addAt(materialBox, std::move(count), {materialBox.contentSize().width / 2, -16});
    // The cost goes by the level of the product, which is one above the header's.
    root_.find<Label>("Label_silver").setText(std::to_string(costOf(row->level)));
    // Empties the slot on every update, so the rate and the extra label written next are those
    // without a blessing.
    drawBlessingSlot();
    root_.find<Label>("Label_rate").setText("成功率  50%");
    root_.find<Label>("Label_extra").setText("");
}

void GemComposePanel::followBag() {
    if (bag::getItemCount(kBlessing) == shownBlessings_) return;
    // Has to be read before drawBlessingSlot, which sets cfgBlessID_ to 0.
    const bool inUse = cfgBlessID_ != 0;
    drawBlessingSlot();
    // If the count falls from 3 to 2 with an item laid in, it is laid in again. At 0 addBlessing
    // must not be called, since it would open the purchase card unasked; the slot stays empty and
    // the bonus label is cleared.
    if (inUse && shownBlessings_ > 0) return addBlessing();
    root_.find<Label>("Label_extra").setText("");
}

void GemComposePanel::drawBlessingSlot() {
    cfgBlessID_ = 0;
    const std::int64_t owned = bag::getItemCount(kBlessing);
    shownBlessings_ = owned;
    Node& slot = root_.find("Panel_bless");
    slot.removeAllChildren();
    const tables::PropRow* blessing = findRow(cfg().prop, kBlessing);
    // Without a prop row, the item's id serves as the picture's number.
    auto picture = std::make_unique<Button>(fmt::format("icon/item/{}.png", blessing ? blessing->icon : kBlessing));
    picture->setName("Button_bless");
    Button& shown = utils::addCentered(slot, std::move(picture));
    // Tapping the picture takes the item out again: the redraw resets cfgBlessID_, and the bonus
    // label goes with it.
    utils::onClick(shown, [this] {
        drawBlessingSlot();
        root_.find<Label>("Label_extra").setText("");
    });
    auto count = utils::getOutlinedText(fmt::format("{}/1", owned), 22, owned <= 0 ? color::red : color::green);
    count->setName("Label_bless_count");
    // Stays hidden until addBlessing lays the item in.
    count->setVisible(false);
    utils::addAt(slot, std::move(count), {slot.contentSize().width / 2, -16});
    auto cover = utils::getImage("public/mask.png");
    cover->setName("Image_cover");
    cover->setScale(slot.contentSize().width / cover->contentSize().width);
    cover->setOpacity(180);
    utils::addCentered(slot, std::move(cover));
    // The picture tells whether an item is at hand, but the tap is the same: addBlessing decides
    // between laying in and buying.
    auto add = std::make_unique<Button>(owned > 0 ? "UI/btn_join2.png" : "UI/btn_join.png");
    add->setName("Button_add");
    Button& added = utils::addCentered(slot, std::move(add));
    utils::onClick(added, [this] { addBlessing(); });
}

// Expects a slot as drawBlessingSlot leaves it, because it looks up the cover and the button by
// name and removes them. A second call needs a redraw in between.
void GemComposePanel::addBlessing() {
    Node& slot = root_.find("Panel_bless");
    if (bag::getItemCount(kBlessing) > 0) {
        slot.find("Image_cover").removeFromParent();
        slot.find("Button_add").removeFromParent();
        cfgBlessID_ = kBlessing;
        root_.find<Label>("Label_extra").setText("+30%");
        slot.find("Label_bless_count").setVisible(true);
        return;
    }
    // The card's callback is made before createShopItem returns the card, so both share this
    // holder: it is filled by the assignment, and the callback finds the card in it when tapped.
    auto card = std::make_shared<Weak<Dialog>>();
    *card = Tips::createShopItem(
        {.cfgId = kBlessing, .amount = kBlessingBought, .moneyType = tables::kIngots, .price = kBlessingPrice}, [card] {
            if (*card) (*card)->close();
            protocol::BuyItemRequest request;
            request.set_amount(kBlessingBought);
            request.set_itemcfgid(kBlessing);
            request.set_price(kBlessingPrice);
            request.set_pricetype(tables::kIngots);
            sendAndWait(request);
        });
}

void GemComposePanel::compose() {
    if (cfgID_ == 0) return tips("请选择锦囊");
    protocol::GemComposeRequest request;
    request.set_cfggemid(cfgID_);
    // 0 when no blessing is laid in.
    request.set_cfgblessid(cfgBlessID_);
    game().send(request);
}

void GemComposePanel::showOutcome(bool succeeded) {
    // The line joins the button's parent because the button's position is given in the parent's
    // coordinates; it stands 190 to the left.
    const Node& button = root_.find("Button_compose");
    auto line = utils::getOutlinedText(succeeded ? "合成成功" : "合成失败", 26, succeeded ? color::green : color::red);
    line->setName("Label_outcome");
    outcome_ = utils::addAt(*button.parent(), std::move(line), button.position() - Vec2{kOutcomeAside, 0});
}

// Replies

void GemComposePanel::onCompose(const Reply<protocol::GemComposeResponse>& reply) {
    // Tells whether the request went through, not whether the roll did. A failed roll passes here
    // and still brings role data, so the bag and the lists are redrawn for it too.
    if (!succeeded(reply)) return;
    game().takeRole(reply->roledata());
    update(cfgID_);
    headers_.refill();
    showOutcome(reply->issuccess());
    if (!reply->issuccess()) return tips("合成失败");
    tips("合成成功");
    if (game().role->isSoundOpen) playEffect("music/effect/get.ogg");
}

void GemComposePanel::onBuyItem(const Reply<protocol::BuyItemResponse>& reply) {
    if (!succeeded(reply)) return;
    // The role data is optional in this reply.
    if (reply->has_roledata()) game().takeRole(reply->roledata());
    // Both ways leave the slot empty: a bought item is not laid in until the player taps the add
    // button.
    if (cfgID_ != 0) return update(cfgID_);
    drawBlessingSlot();
}

}  // namespace morvex
