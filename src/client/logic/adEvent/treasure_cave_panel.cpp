/*
 * Shows a row of three chests and asks the server to open the one that is tapped. The constructor
 * registers both reply handlers and then asks for the state; onInit records which places are
 * already open, onOpen announces the new ones, and both redraw the whole row and restart the
 * countdown. A tap changes nothing on screen by itself: it sends the chest's id, and the picture
 * follows from the reply.
 */
#include "client/logic/adEvent/treasure_cave_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"

namespace morvex {

using namespace engine;

// A status other than 2 or 3 gives 0, and the label then reads 0元宝 instead of staying blank.
int chestPrice(int eventStatus) {
    switch (eventStatus) {
        case 2: return 20;
        case 3: return 50;
        default: return 0;
    }
}

TreasureCavePanel::TreasureCavePanel(std::int64_t eventId)
    : EventPanel("TreasureCavePanel", "GUI/UI_Qiyushijian_4.ExportJson", ORDER_BATTLE_CITY_LOGIC_LAYER, eventId) {
    dispatcher().on(this, &TreasureCavePanel::onOpen);
    dispatcher().on(this, &TreasureCavePanel::onInit);
    writeTalk("宝箱宝箱出神器吧，嘛咪嘛咪哄！");
    lookAgain();
}

void TreasureCavePanel::lookAgain() {
    protocol::TreasureCaveUIRequest request;
    request.set_eventid(eventId);
    game().send(request);
}

void TreasureCavePanel::onInit(const Reply<protocol::TreasureCaveUIResponse>& reply) {
    if (!succeeded(reply)) return;
    // Places already open on arrival enter the set without a message, so onOpen stays silent about
    // them.
    hasAcquireItem.clear();
    for (const protocol::CaveChest& chest : reply->itemlist()) {
        if (chest.status() != 0) hasAcquireItem.insert(tables::clampedInt(chest.position()));
    }
    drawChests(reply->itemlist());
    startCountdown(reply->lefttime());
}

void TreasureCavePanel::onOpen(const Reply<protocol::TreasureCaveOpenResponse>& reply) {
    if (!succeeded(reply)) return;
    for (const protocol::CaveChest& chest : reply->itemlist()) {
        // A closed chest is skipped before the insert, so its place stays free for the reply that
        // opens it. With place 1 known and 1 and 2 open in the reply, only 2 is told.
        if (chest.status() == 0 || !hasAcquireItem.insert(tables::clampedInt(chest.position())).second) continue;
        if (!isKnownReward(tables::clampedInt(chest.cfgid()))) continue;
        tips(fmt::format("获得了{}*{}", box::getMoneyIcon(chest.cfgid()).name, chest.amount()));
    }
    drawChests(reply->itemlist());
    startCountdown(reply->lefttime());
}

void TreasureCavePanel::drawChests(const google::protobuf::RepeatedPtrField<protocol::CaveChest>& chests) {
    for (int slot = 1; slot <= kChests; ++slot) {
        mainPanel.find(fmt::format("Panel_chest_{}", slot)).removeAllChildren();
        mainPanel.find<Label>(fmt::format("Label_price_{}", slot)).setText("");
        // Slots count from 1, the list from 0. A shorter list leaves the remaining slots without
        // picture and price; entries past the third are not drawn.
        if (slot <= chests.size()) drawChest(slot, chests[slot - 1]);
    }
}

void TreasureCavePanel::drawChest(int slot, const protocol::CaveChest& chest) {
    auto& holder = mainPanel.find<Widget>(fmt::format("Panel_chest_{}", slot));
    auto& price = mainPanel.find<Label>(fmt::format("Label_price_{}", slot));
    if (chest.status() == 0) {
        // The price follows the event's stage in the last lord that arrived; the server charges the real one.
        const AdEvent* event = game().role->findEventById(eventId);
        price.setText(event ? fmt::format("{}元宝", chestPrice(event->status)) : "");
        auto& picture = utils::addCentered(holder, std::make_unique<Button>("public/chest.png"));
        const auto open = [this, id = chest.id()] {
            protocol::TreasureCaveOpenRequest request;
            request.set_itemid(id);
            sendAndWait(request);
        };
        utils::onClick(picture, open);
        utils::onClick(holder, open);
        holder.setTouchEnabled(true);
        return;
    }
    price.setText("已打开");
    // The holder outlives the redraw, and a click handler from its closed state would still open
    // the chest, so touch goes off here and on again for a closed one.
    holder.setTouchEnabled(false);
    if (!isKnownReward(tables::clampedInt(chest.cfgid())))
        return cclog("a chest of the cave %d holds %d, which has no row", eventId, chest.cfgid());
    auto& icon = utils::addCentered(holder, std::move(box::getMoneyIcon(chest.cfgid()).picture));
    icon.setTouchEnabled(false);
}

void screens::openTreasureCavePanel(std::int64_t eventId) {
    show<TreasureCavePanel>(eventId);
}

}  // namespace morvex
