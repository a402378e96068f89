/*
 * Orders sweeps and presents their results. requestSweep compares the tickets in the bag with the
 * rounds asked for, then sends at once or after a question. showSweep takes over the new role data
 * before it opens any screen and leaves the merchants to shopOpen.
 */
#include "client/logic/camp/sweep.h"

#include <fmt/core.h>

#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/logic/camp/saodang_panel.h"
#include "client/screens.h"
#include "client/widgets/dialog.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "proto/camp.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kPane{500, 200};
constexpr double kPanePitch = 220;

void addShopPane(Dialog& offer, double y, const std::string& text, screens::ShopType shop) {
    Node& pane = offer.root.addChild(loadLayout("GUI/chance_shop.ExportJson"));
    pane.setPositionY(y);
    pane.find<Label>("Label_text").setText(text);
    // Closing the offer takes both panes away, so a visit to one shop gives up the other.
    utils::onClick(pane.find<Widget>("Button_ok"), [&offer, shop] {
        offer.close();
        screens::openShopPanel(shop);
    });
}

}  // namespace

void requestSweep(int campId, int count, const Lifetime& scope) {
    // Holds copies of its values, because the question may call it after this function has
    // returned.
    const auto send = [=] {
        protocol::SaoDangRequest request;
        request.set_campid(campId);
        request.set_count(count);
        game().send(request);
    };
    // For 10 rounds and 7 tickets, 3 are missing, and the question names 3 both as the price and
    // as the number of tickets.
    const std::int64_t missing = count - bag::getItemCount(tables::kSweepTicket);
    if (missing <= 0) return send();
    confirm(fmt::format("扫荡券不足，是否花费{0}元宝购买{0}张扫荡券", missing), send, &scope);
}

void showSweep(const protocol::SaoDangResponse& reply, int campId) {
    game().takeRole(reply.roledata());
    shopOpen(reply.shop2open(), reply.shop3open());
    show<SaodangPanel>(reply, campId);
}

void shopOpen(bool shop2Open, bool shop3Open) {
    if (!shop2Open && !shop3Open) return;
    // Two panes make the dialog 420 high, with the travelling merchant at 220; a single pane sits
    // at 0 in a height of 200.
    const double upperY = shop2Open && shop3Open ? kPanePitch : 0;
    Dialog& offer = show<Dialog>(
        std::make_unique<Layout>(Size{kPane.width, kPane.height + upperY}),
        DialogOptions{.openAction = DialogOpenAction::EaseInAction, .closeAction = DialogCloseAction::EaseInAction});
    if (shop2Open) addShopPane(offer, upperY, "偶遇行脚商人", screens::ShopType::Travelling);
    if (shop3Open) addShopPane(offer, 0, "偶遇神秘商店", screens::ShopType::Mystery);
}

}  // namespace morvex
