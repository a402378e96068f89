// The server's push, and the figures of the random events that it brings.
#include <algorithm>

#include "client/base/globals.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/text/strings.h"
#include "client/views.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"
#include "proto/session.pb.h"

namespace morvex {
namespace {

using engine::Node;

constexpr int kFigureOrder = 10000;

// The opener is a template argument, so each instance is a plain function without captured state.
// That is what lets it stand in the constexpr table below, in the shape that `FigureKind::open`
// asks for.
template <void (*open)(std::int64_t eventId)>
void openById(const AdEvent& event) {
    open(event.id);
}

void openBossAttack(const AdEvent& event) {
    screens::openBossAttackPanel(event.id, event.roleId);
}

// The figure number is the armature's name: 1203 loads "1203". Not every armature need have an
// "idle" movement, so it is asked for before it is played. The bottom anchor puts the event's
// position at the figure's feet.
std::unique_ptr<Node> makePerson(const AdEvent& event, std::function<void()> onTap) {
    auto person = std::make_unique<engine::Armature>(std::to_string(event.figure));
    person->setAnchor(engine::anchor::kBottom);
    person->setScale(0.45);
    if (person->hasMovement("idle")) person->play("idle", true);
    utils::onLayerClick(*person, std::move(onTap));
    return person;
}

// Clicks are taken by a child of 200 by 180, not by the animation itself, so the touchable area
// doesn't depend on the size of the animation's frames.
std::unique_ptr<Node> makePortal(const AdEvent&, std::function<void()> onTap) {
    auto portal = std::make_unique<engine::FrameAnimation>("gaf/map/chuansongzhen.gaf");
    portal->setAnchor(engine::anchor::kTop);
    portal->startLooping();
    Node& touchArea = portal->addChild(std::make_unique<Node>(), 10);
    touchArea.setName("Portal_touch");
    touchArea.setContentSize({200, 180});
    touchArea.place({290, -280}, engine::anchor::kBottom);
    utils::onLayerClick(touchArea, std::move(onTap));
    return portal;
}

SectionedMap* cityMap() {
    return screens::shown().map.get();
}

template <engine::Weak<AreaMapView> screens::Shown::*area>
SectionedMap* areaMap() {
    return (screens::shown().*area).get();
}

// One row for each event type that has a figure of its own. `map` is a function because maps open
// and close while the table stays; `tag` identifies the figure within its host, both for finding
// and for removing it.
struct FigureKind {
    EventType type;
    SectionedMap* (*map)();
    int part;
    int tag;
    std::unique_ptr<Node> (*make)(const AdEvent&, std::function<void()> onTap);
    void (*open)(const AdEvent&);

    /// Null while the map is not open.
    Node* host() const { return map() ? &map()->part(part) : nullptr; }
};

// The mystery merchant and the guard have no row: the first is a figure already on the city map
// that is shown or hidden, the second only an id in `guardEventId`.
constexpr FigureKind kFigureKinds[] = {
    {EventType::kBully, cityMap, 1, TAG_EVENT_BULLY, makePerson, openById<screens::openBullyPanel>},
    {EventType::kGeneralForSale, cityMap, 2, TAG_EVENT_MAKE_GENERAL, makePerson,
     openById<screens::openMakeGeneralPanel>},
    {EventType::kBossAttack, areaMap<&screens::Shown::bzCity>, 1, TAG_EVENT_BOSS_ATTACK, makePerson, openBossAttack},
    {EventType::kTreasureCave, areaMap<&screens::Shown::lzCity>, 3, TAG_EVENT_TREASURE_CAVE, makePortal,
     openById<screens::openTreasureCavePanel>},
};

// "120,340" gives {120, 340}. "120" and "120,x" give nothing, and parts after the second are
// ignored.
std::optional<engine::Vec2> parsePosition(const std::string& text) {
    const auto parts = split(text, ",");
    if (parts.size() < 2) return {};
    const auto x = toNumber(parts[0]);
    const auto y = toNumber(parts[1]);
    if (!x || !y) return {};
    return engine::Vec2{*x, *y};
}

void placeFigure(const FigureKind& kind, const AdEvent& event) {
    Node* host = kind.host();
    // A figure that already stands stays, with the event it was made for, so the same event can be
    // pushed repeatedly without stacking figures.
    if (!host || host->childByTag(kind.tag)) return;
    const auto position = parsePosition(event.position);
    if (!position) return cclog("event %d has no position", event.id);
    // The click comes long after the push, so the event is captured by copy. The row may be
    // captured by reference, since the table lives as long as the program.
    auto figure = kind.make(event, [&kind, event] { kind.open(event); });
    figure->setPosition(*position);
    host->addChild(std::move(figure), kFigureOrder, kind.tag);
}

void showMerchant(bool visible) {
    if (screens::shown().map && screens::shown().map->mercyShopNpc)
        screens::shown().map->mercyShopNpc->setVisible(visible);
}

// Works by type, not by event id, and does nothing for a map that isn't open.
void closeEvent(EventType type) {
    if (type == EventType::kMysteryMerchant) showMerchant(false);
    if (type == EventType::kGuard) game().guardEventId.reset();
    for (const FigureKind& kind : kFigureKinds) {
        if (kind.type == type && kind.host()) kind.host()->removeChildByTag(kind.tag);
    }
}

}  // namespace

void Game::onDataPush(const Reply<protocol::ServerPushDataResponse>& reply) {
    if (!reply) return;
    for (const protocol::AdEventData& data : reply->roledata().adevent()) {
        const AdEvent event(data);
        if (!event.belongsTo(reply->roledata().roleid())) {
            cclog("event %d of the kind %d, found by %d, is not this lord's", event.id, data.type(), event.roleId);
            continue;
        }
        if (HudView* hud = screens::shown().hud.get()) hud->showEventIcon(event);
        checkOpenEvent(event);
        // An ended event has just passed through the opening steps too; the closing ones undo them
        // within the same pass.
        if (!event.hasEnded()) continue;
        checkCloseEvent(event);
        if (HudView* hud = screens::shown().hud.get()) hud->hideEventIcon(event);
    }
    // The lord must be replaced before the sweep, which reads `role->adEvent` and would otherwise
    // judge by the previous snapshot.
    buildRole(reply->roledata());
    checkAllEventClose();
    period = tables::clampedInt(reply->period());
    periodKnown = true;
    weather = tables::clampedInt(reply->weather());
    refreshCity();
}

void Game::checkOpenEvent(const AdEvent& event) {
    if (event.type == EventType::kMysteryMerchant) showMerchant(true);
    if (event.type == EventType::kGuard) guardEventId = event.id;
    for (const FigureKind& kind : kFigureKinds) {
        if (kind.type == event.type) placeFigure(kind, event);
    }
}

void Game::checkCloseEvent(const AdEvent& event) {
    closeEvent(event.type);
}

void Game::checkAllEventClose() {
    using enum EventType;
    for (const EventType type : {kMysteryMerchant, kBully, kGeneralForSale, kBossAttack, kGuard, kTreasureCave}) {
        // Without a lord all six types are closed. With one bully and one guard event, those two
        // stay and the other four are closed.
        if (!role || std::ranges::count(role->adEvent, type, &AdEvent::type) == 0) closeEvent(type);
    }
}

}  // namespace morvex
