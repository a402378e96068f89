/*
 * Lets the player pick how many of one bag entry to sell and sends the sale as the message for its
 * kind. The buttons all work on count_, and showCount() writes the number and the total price
 * after each change. Selling sends the request and closes at once without waiting for the outcome.
 */
#include "client/logic/bag/sell_prop_dialog.h"

#include <algorithm>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/tips/tips.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/screen.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "proto/general.pb.h"

namespace morvex {

using namespace engine;
using tables::ItemType;

namespace {

// Seconds between steps while a button is held: about 20 a second upwards and 10 a second
// downwards.
constexpr double kPlusRepeat = 0.05;
constexpr double kMinusRepeat = 0.1;

// Kinds other than equipment and kits count as props. openCard and sell split them the same way,
// so a kind with its own icon may need a case there too.
box::Icon iconOf(const Item& item) {
    switch (item.type) {
        case ItemType::kEquip: return box::getEquipIcon(item.cfgId);
        case ItemType::kKit: return box::getGemIcon(item.cfgId);
        default: return box::getPropsIcon(item.cfgId);
    }
}

void openCard(const Item& item) {
    switch (item.type) {
        case ItemType::kEquip: Tips::createEquip(item.cfgId); break;
        case ItemType::kKit: Tips::createGem(item.cfgId); break;
        default: Tips::createProp(item.cfgId); break;
    }
}

// The sale messages are separate types with the same two setters, hence the template. The item is
// named by its table id, not by the id of the bag entry.
template <class Request>
void sendSale(const Item& item, std::int64_t count) {
    Request request;
    request.set_itemcfgid(item.cfgId);
    request.set_count(count);
    sendAndWait(request);
}

}  // namespace

// The entry is copied, so the amount stays that of the moment of opening. The row is kept by
// reference and must outlive the dialog.
SellPropDialog::SellPropDialog(const Item& item, const tables::ItemRow& row)
    : Dialog(loadLayout("GUI/sell.ExportJson"),
             {.openAction = DialogOpenAction::EaseInAction, .closeAction = DialogCloseAction::EaseInAction}),
      item_(item),
      row_(row) {
    Widget& icon = utils::addCentered(root.find("Panel_icon"), iconOf(item));
    utils::onClick(icon, [this] { openCard(item_); });
    auto& name = root.find<Label>("Label_name");
    name.setText(row.name);
    name.setTextColor(color::getQualityColor(row.grade));
    root.find<Label>("Label_amount").setText(std::to_string(item.amount));
    root.find<Label>("Label_price").setText(std::to_string(row.price));
    hold(root.find<Widget>("Button_plus"), 1, kPlusRepeat);
    hold(root.find<Widget>("Button_minus"), -1, kMinusRepeat);
    utils::onClick(root.find<Widget>("Button_max"), [this] {
        count_ = std::max<std::int64_t>(1, item_.amount);
        showCount();
    });
    utils::onClick(root.find<Widget>("Button_sell"), [this] { sell(); });
    utils::onClick(root.find<Widget>("Button_close"), [this] { close(); });
    showCount();
}

void SellPropDialog::showCount() {
    root.find<Label>("Label_count").setText(std::to_string(count_));
    root.find<Label>("Label_total").setText(std::to_string(count_ * row_.price));
}

void SellPropDialog::change(int step) {
    // The upper bound is at least 1, since std::clamp needs its bounds in order even for an amount
    // of 0. With an amount of 5, a step up from 5 gives 6 and is brought back to 5.
    count_ = std::clamp<std::int64_t>(count_ + step, 1, std::max<std::int64_t>(1, item_.amount));
    showCount();
}

void SellPropDialog::hold(Widget& button, int step, double seconds) {
    utils::onLongClick(button, {.onHold =
                                    [this, step, seconds] {
                                        // The first step comes at once, and the timer adds the
                                        // rest until release.
                                        change(step);
                                        repeat_ = schedule(seconds, [this, step] { change(step); });
                                    },
                                .onRelease = [this] { repeat_.cancel(); },
                                .onTap = [this, step] { change(step); }});
}

void SellPropDialog::sell() {
    repeat_.cancel();
    switch (item_.type) {
        case ItemType::kEquip: sendSale<protocol::SellEquipRequest>(item_, count_); break;
        case ItemType::kKit: sendSale<protocol::SellGemRequest>(item_, count_); break;
        default: sendSale<protocol::SellPropRequest>(item_, count_); break;
    }
    // Closing comes last, because the request is filled from item_ and count_, which belong to the
    // dialog.
    close();
}

namespace screens {

// The dialog needs a row for its name, grade and price, so an entry without one is logged and
// nothing opens.
void openSellPropDialog(const Item& item) {
    const tables::ItemRow* row = cfg().getItemCfg(item.cfgId);
    if (!row) return cclog("bag entry %d of item %d has no row", item.id, item.cfgId);
    show<SellPropDialog>(item, *row);
}

}  // namespace screens
}  // namespace morvex
