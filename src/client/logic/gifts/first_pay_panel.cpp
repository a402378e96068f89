/*
 * Shows the three gifts of the first recharge and claims them. The constructor fills the boxes
 * from local tables and sends the claim when the button is tapped; the panel stays open until the
 * server's reply. Success updates the role, closes the panel and announces the stacks.
 */
#include "client/logic/gifts/first_pay_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "proto/vip.pb.h"

namespace morvex {

using namespace engine;

namespace {

// Each id serves both the picture and the announced gain. The counts 12 and 10 are written out in
// the badge, the name and the gains, and must change together.
constexpr int kPorcelain = 10016;
constexpr int kThirdGradePill = 10012;
constexpr int kGiftGeneralIcon = 1027;

// An id without a row is used as the picture number itself, so 10016 would give
// icon/item/10016.png.
std::string propPicture(int propId) {
    const tables::PropRow* prop = findRow(cfg().prop, propId);
    return fmt::format("icon/item/{}.png", prop ? prop->icon : propId);
}

// The gift is known here by its icon, not by a general's id, so the name comes from the first row
// with that icon. Without one the name is empty and the box is still drawn.
std::string giftGeneralName() {
    const auto* general =
        cfg().general.findIf([](const tables::GeneralRow& row) { return row.icon == kGiftGeneralIcon; });
    return general ? general->name : "";
}

}  // namespace

FirstPayPanel::FirstPayPanel() : Screen("FirstPayPanel"), root_(addPanel("GUI/first_recharge.ExportJson")) {
    dispatcher().on(this, &FirstPayPanel::onNetCallback);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    drawBox(1, propPicture(kPorcelain), 1, "×12", "瓷器 ×12");
    drawBox(2, propPicture(kThirdGradePill), 1, "×10", "三品经验丹 ×10");
    drawBox(3, fmt::format("figure/head/{}.png", kGiftGeneralIcon), 11.0 / 12, "", giftGeneralName());
    utils::onClick(root_.find<Widget>("Button_get"), [] { game().send(protocol::VipGetFirstRechargeRequest()); });
}

// The number picks the frame and the name plate alike: box 2 fills Image_box2 and Image_name2. An
// empty badge, as for the general, adds no count.
void FirstPayPanel::drawBox(int box, const std::string& picture, double scale, const std::string& badge,
                            const std::string& name) {
    Node& frame = root_.find(fmt::format("Image_box{}", box));
    utils::addCentered(frame, utils::getImage(picture)).setScale(scale);
    if (!badge.empty()) {
        auto count = utils::getTextWidget({.content = badge,
                                           .fontSize = 30,
                                           .fontColor = color::yellow,
                                           .outLineColor = color::black,
                                           .shadow = true});
        utils::addAt(frame, std::move(count), {10, 22}, anchor::kLeft);
    }
    utils::addCentered(root_.find(fmt::format("Image_name{}", box)), utils::getText(name, 20));
}

void FirstPayPanel::onNetCallback(const Reply<protocol::VipGetFirstRechargeResponse>& reply) {
    // On failure the panel stays open and the claim can be sent again.
    if (!succeeded(reply)) return;
    game().takeRole(reply->roledata());
    // No member of the panel is used from here on, so the messages do not depend on it still being
    // there.
    close();
    tips("领取成功");
    // The stacks show as they come; the general is announced by the city.
    Tips::createGains({{kPorcelain, 12}, {kThirdGradePill, 10}});
}

void screens::openFirstPayPanel() {
    show<FirstPayPanel>();
}

}  // namespace morvex
