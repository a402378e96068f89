/*
 * Shows one shop as a scrolling grid of goods, and sends requests to open it, refresh the goods or
 * buy a slot. The successful replies take the same path: the goods list and the role data are
 * stored, then createCenterPanel builds the grid from scratch out of them. As this loses the
 * scroll position, buy saves it beforehand and the buy reply puts it back. A slot is counted from
 * 1 in the buy request and the lock texts, but from 0 in itemList.
 */
#include "client/logic/shop/shop_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/widgets/card_grid.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "rules/shops.h"

namespace morvex {

using namespace engine;
using screens::ShopType;

namespace {

constexpr Size kGrid{820, 510};
// Three columns 270 apart are centred in the width of 820, at x = 140, 410 and 680.
constexpr CardGrid kSlots{.columns = 3, .pitch = {270, 240}, .first = {kGrid.width / 2 - 270, 120}, .leastRows = 2};
constexpr int kSold = 1;
constexpr int kLocked = 2;
constexpr int kPointsIconTag = 21, kPointsTextTag = 22;

// Fills the question before a refresh; the request itself carries no price, so a change here
// alters just the text. The last return serves a value outside the enum.
const char* refreshFeeOf(ShopType type) {
    switch (type) {
        case ShopType::Main: return "20元宝";
        case ShopType::Travelling: return "50元宝";
        case ShopType::Mystery: return "100元宝";
        case ShopType::WarMerit: return "100战功";
        case ShopType::Guild: return "500帮贡";
        case ShopType::Turntable: return "10转盘积分";
    }
    return "";
}

}  // namespace

std::string ShopPanel::refreshTimeText(std::int64_t coolDown) {
    // Hours from 24 up belong to the next day: 21 gives "21点", 24 gives "明日0点" and 27 gives
    // "明日3点".
    return coolDown < 24 ? fmt::format("{}点", coolDown) : fmt::format("明日{}点", coolDown - 24);
}

double ShopPanel::scrollPercent(double innerY, double maxHeight) {
    // With a content height of 750 the travel is 240, so an inner position of -240 gives 0 and -60
    // gives 75. Content no taller than the view gives 0 without a division.
    const double travel = maxHeight - kGrid.height;
    return travel > 0 ? 100 * (innerY + travel) / travel : 0;
}

// Guild slots open by pavilion level and war merit slots by rank; if the rules name none for the
// slot, or the shop is of another type, the text is empty.
std::string ShopPanel::lockText(ShopType shopType, int slot) {
    if (shopType == ShopType::Guild) {
        if (const auto level = rules::pavilionLevelForSlot(slot)) return fmt::format("珍宝阁等级{}开启", *level);
    } else if (shopType == ShopType::WarMerit) {
        if (const auto rank = rules::postForSlot(slot)) {
            return fmt::format("官阶等级{}开启", cfg().positions.at(*rank).name);
        }
    }
    return "";
}

ShopPanel::ShopPanel(ShopType type)
    : Screen("ShopPanel", ORDER_PRE_LAYER),
      shopType(type),
      root_(addPanel("GUI/shop.ExportJson")),
      centerPanel(root_.find("Panel_center")) {
    // The handlers are in place before the request below goes out, so its reply finds them.
    dispatcher().on(this, &ShopPanel::onNetCallback);
    dispatcher().on(this, &ShopPanel::onBuyGoodsCallback);
    dispatcher().on(this, &ShopPanel::onRefreshGoodsCallback);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    utils::onClick(root_.find<Widget>("Button_refresh"), [this] {
        confirm(
            fmt::format("是否花费{}来刷新商品", refreshFeeOf(shopType)), [this] { refreshItem(); }, this);
    });
    utils::addAt(*this, utils::getImage(fmt::format("shop/title{}.png", static_cast<int>(type))), {640, 605},
                 anchor::kBottom);
    protocol::OpenShopRequest request;
    request.set_shoptype(static_cast<int>(type));
    sendAndWait(request);
    game().finishGuideStep(GuideFinish::ShopOpened);
}

void ShopPanel::close() {
    // A panel without a parent is no longer on show; returning here keeps a repeated call from
    // reloading the turntable again.
    if (!parent()) return;
    if (shopType == ShopType::Turntable) screens::reloadTurntablePanel();
    Screen::close();
}

void ShopPanel::refreshItem() {
    protocol::RefreshGoodsRequest request;
    request.set_shoptype(static_cast<int>(shopType));
    sendAndWait(request);
}

void ShopPanel::refresh() {
    createCenterPanel();
}

void ShopPanel::storeGoods(const google::protobuf::RepeatedPtrField<protocol::GoodsData>& goods) {
    itemList.assign(goods.begin(), goods.end());
}

void ShopPanel::drawPoints() {
    // These nodes hang on root_, which createCenterPanel does not clear, so without this removal a
    // new number would be drawn over the old one at each redraw.
    for (const int tag : {kPointsIconTag, kPointsTextTag}) {
        if (Node* old = root_.childByTag(tag)) old->removeFromParent();
    }
    constexpr Vec2 kPlace{664, 600};
    auto icon = box::getMoneyIcon(tables::kPoints).picture;
    icon->setTag(kPointsIconTag);
    utils::addAt(root_, std::move(icon), kPlace);
    auto text = utils::getOutlinedText(std::to_string(game().role->integral), 24);
    text->setTag(kPointsTextTag);
    utils::addAt(root_, std::move(text), kPlace + Vec2{26, 0}, anchor::kLeft);
}

void ShopPanel::createCenterPanel() {
    root_.find<Label>("Label_time").setText(refreshTimeText(coolDown));
    if (shopType == ShopType::Turntable) drawPoints();

    centerPanel.removeAllChildren();
    maxHeight = kSlots.height(itemList.size(), kGrid.height);
    auto& grid = utils::addAt(centerPanel, std::make_unique<ScrollView>(kGrid),
                              {centerPanel.contentSize().width / 2, 7}, anchor::kBottom);
    grid.setBounceEnabled(true);
    grid.setInnerSize({kGrid.width, maxHeight});
    scrollPanel = grid;
    const int slots = static_cast<int>(kSlots.rows(itemList.size()) * kSlots.columns);
    for (int slot = 0; slot < slots; ++slot) {
        auto& frame = utils::addAt(grid.inner(), utils::getImage("shop/kuang.png"), kSlots.centre(slot, maxHeight));
        if (slot < std::ssize(itemList)) drawSlot(frame, itemList[slot], slot + 1);
    }
}

void ShopPanel::drawSlot(Node& frame, const protocol::GoodsData& goods, int slot) {
    const Size size = frame.contentSize();
    const Vec2 iconAt{size.width / 2, 120};
    auto& box = utils::addAt(frame, utils::getImage("UI/box_110.png"), iconAt);
    auto& icon = utils::addCentered(box, box::getItemIcon(goods.cfgid()));
    icon.setName(fmt::format("Goods_{}", slot));
    // goods is captured by value, because the next successful reply replaces the contents of
    // itemList.
    utils::onClick(icon, [this, goods, slot] { openCard(goods, slot); });
    if (goods.amount() > 0) {
        utils::addAt(box, utils::getOutlinedText(std::to_string(goods.amount()), 20), {100, 14}, anchor::kRight);
    }
    utils::addAt(frame, utils::getOutlinedText(fmt::format("{}*{}", goods.name(), goods.amount()), 24),
                 {size.width / 2, 200});
    auto& money = utils::addAt(frame, box::getMoneyIcon(goods.moneytype()).picture, {size.width / 2 - 40, 36});
    utils::addAt(frame, utils::getOutlinedText(std::to_string(goods.price()), 32), money.position() + Vec2{30, 0},
                 anchor::kLeft);
    if (goods.discount()) utils::addAt(frame, utils::getImage("shop/discount.png"), {44, 168});
    if (goods.timelimit()) utils::addAt(frame, utils::getImage("shop/limit_time.png"), {44, 168});

    if (goods.status() == kSold) {
        utils::addCentered(frame, utils::getImage("shop/sold_mask.png"));
        icon.setVisible(false);
        utils::addCentered(frame, utils::getImage("shop/sold.png"));
    } else if (goods.status() == kLocked && (shopType == ShopType::Guild || shopType == ShopType::WarMerit)) {
        icon.setTouchEnabled(false);
        frame.setColor(color::gray);
        // Runs before the lock text is added, so that text stays red. The icon is a child of box,
        // not of frame, and therefore gets its gray separately.
        for (Node* child : frame.children()) child->setColor(color::gray);
        icon.setColor(color::gray);
        auto text = utils::getOutlinedText(lockText(shopType, slot), 24, color::red);
        utils::addAt(frame, std::move(text), {size.width / 2, 80});
    }
}

void ShopPanel::openCard(const protocol::GoodsData& goods, int slot) {
    const Tips::ShopItem item{.cfgId = tables::clampedInt(goods.cfgid()),
                              .moneyType = tables::clampedInt(goods.moneytype()),
                              .price = goods.price()};
    // The result can be null, so it is tested; card_ lets buy close the card later.
    if (Dialog* card = Tips::createShopItem(item, [this, slot] { buy(slot); })) card_ = *card;
}

void ShopPanel::buy(int slot) {
    if (card_) card_->close();
    // Read before the request goes out, because the reply replaces the grid that it is read from.
    percent = scrollPanel ? scrollPercent(scrollPanel->innerPosition().y, maxHeight) : 0;
    protocol::BuyGoodsRequest request;
    request.set_shoptype(static_cast<int>(shopType));
    request.set_position(slot);
    sendAndWait(request);
}

void ShopPanel::onNetCallback(const Reply<protocol::OpenShopResponse>& reply) {
    if (!reply) {
        close();
        return ShowError(reply.errorCode());
    }
    storeGoods(reply->goodslist());
    // The refresh and buy handlers leave this hour as it is.
    coolDown = reply->time();
    // The role must be stored before the redraw, since drawPoints reads the turntable points from
    // it.
    game().takeRole(reply->roledata());
    createCenterPanel();
}

void ShopPanel::onRefreshGoodsCallback(const Reply<protocol::RefreshGoodsResponse>& reply) {
    if (!succeeded(reply)) return;
    storeGoods(reply->goodslist());
    game().takeRole(reply->roledata());
    createCenterPanel();
}

void ShopPanel::onBuyGoodsCallback(const Reply<protocol::BuyGoodsResponse>& reply) {
    if (!succeeded(reply)) return;
    storeGoods(reply->goodslist());
    game().takeRole(reply->roledata());
    createCenterPanel();
    // The grid is new by now, so the saved percentage is applied to it; content that fits the view
    // is not scrolled.
    if (maxHeight > kGrid.height && scrollPanel) scrollPanel->scrollToPercentVertical(percent);
}

void screens::openShopPanel(ShopType type) {
    show<ShopPanel>(type);
}

}  // namespace morvex
