/*
 * Draws the guild compound: buttons that open the guild's screens, a red dot on the shrine, and
 * the guard event's figures. refresh sends the event's id, and onGuardEventCall replaces the
 * figures with those in the reply. game().guardEventId ties this together: without it refresh
 * sends nothing and a tap on a figure does nothing.
 */
#include "client/logic/gang/guild/gang_building_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/logic/gang/guild/guild_screens.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/strings.h"
#include "client/widgets/factories.h"
#include "client/widgets/panel.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kMarkScale = 0.8;
constexpr double kFigureScale = 0.4;
constexpr double kMarkInset = 10;
constexpr int kFigureOrder = 10;

struct Building {
    const char* widget;
    void (*open)();
};

// Plain function pointers are enough here, since a lambda without captures converts to one.
constexpr Building kBuildings[] = {
    {"Button_barracks", screens::openGangGuardPanel},
    {"Button_hall", guild::openGangHallPanel},
    {"Button_library", guild::openGangSkillPanel},
    {"Button_shrine", screens::openGangAngelPanel},
    {"Button_pavilion", [] { screens::openShopPanel(screens::ShopType::Guild); }},
    {"Button_warehouse", guild::openGangWareHousePanel},
};

// Reads a place such as "120,80" as x 120 and y 80. One part, three parts or a part that is no
// number gives no point.
std::optional<Vec2> pointOf(const std::string& text) {
    const std::vector<std::string> parts = split(text, ",");
    if (parts.size() != 2) return std::nullopt;
    const auto x = toNumber(parts[0]);
    const auto y = toNumber(parts[1]);
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

}  // namespace

GangBuildingPanel::GangBuildingPanel() : root_(addChild(Panel::createByJson("GUI/gang_building.ExportJson"))) {
    setContentSize(root_.contentSize());
    setAnchor(anchor::kBottomLeft);
    game().viewName = "GangBuildingPanel";
    dispatcher().on(this, &GangBuildingPanel::onGuardEventCall);
    for (const Building& building : kBuildings) utils::onClick(root_.find<Widget>(building.widget), building.open);
    if (!game().role->isPray) {
        Widget& shrine = root_.find<Widget>("Button_shrine");
        const Size size = shrine.contentSize();
        auto dot = utils::getImage("UI/mark_red.png");
        dot->setScale(kMarkScale);
        // The dot sits on the top edge, kMarkInset in from the right: {90, 80} on a button 100 by
        // 80. The prayer screen removes it through mark.
        mark = utils::addAt(shrine, std::move(dot), {size.width - kMarkInset, size.height});
    }
    refresh();
}

void GangBuildingPanel::refresh() {
    if (!game().guardEventId) return;
    protocol::GuardInitRequest request;
    request.set_eventid(*game().guardEventId);
    game().send(request);
}

// The figures belong to the ground widget, so this list holds weak references and skips those
// already gone.
void GangBuildingPanel::clearFigures() {
    for (const Weak<Node>& figure : eventNpcList) {
        if (figure) figure->removeFromParent();
    }
    eventNpcList.clear();
}

void GangBuildingPanel::onGuardEventCall(const Reply<protocol::GuardInitResponse>& reply) {
    if (!reply) {
        cclog("error_code %s", reply.errorCode());
        // Other errors leave the figures standing. A closed event removes them and forgets its id,
        // which also stops later requests.
        if (reply.errorCode() != "EVENT_HAS_CLOSE") return;
        clearFigures();
        game().guardEventId.reset();
        return;
    }
    // The reply holds the whole set, so the old figures go first; otherwise each refresh would
    // stack another copy.
    clearFigures();
    Widget& ground = root_.find<Widget>("Image_compound");
    for (const protocol::GuardNpcData& npc : reply->guardnpc()) {
        if (npc.status() != 0) continue;
        const tables::ArmyRow* army = cfg().army.find(npc.armyid());
        const std::optional<Vec2> at = pointOf(npc.pos());
        // A bad entry is logged and skipped, so the remaining figures still appear.
        if (!army || !at) {
            cclog("guard npc %d has no army %d or place %s", npc.id(), npc.armyid(), npc.pos());
            continue;
        }
        auto figure = std::make_unique<Armature>(std::to_string(army->figure));
        figure->playWithIndex(0);
        figure->setScale(kFigureScale);
        figure->setPosition(*at);
        Node& placed = ground.addChild(std::move(figure), kFigureOrder);
        placed.setName(fmt::format("guard_npc_{}", npc.id()));
        // The entry is copied since the reply does not outlive this call. The event id is read at
        // the tap, as the event may have closed by then.
        utils::onLayerClick(placed, [npc] {
            if (game().guardEventId) screens::openGuardPanel(*game().guardEventId, npc);
        });
        eventNpcList.emplace_back(placed);
    }
}

}  // namespace morvex
