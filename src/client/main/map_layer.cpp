/*
 * Builds the scrolling city and keeps its marks, lamps, merchant and sound in step with the lord's
 * role. The constructor's order matters: the night mask also tints the sky and the land's pieces,
 * so both must exist before it, and the first `refresh` needs the buildings and decorations in
 * place. Dragging moves land and sky together and records in `isTurn` whether the touch was a
 * drag, which the building clicks read before they open a gate.
 */
#include "client/main/map_layer.h"

#include "client/base/globals.h"
#include "client/game.h"
#include "client/lookups.h"
#include "client/main/city_gates.h"
#include "client/text/formats.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/animation/frame_animation.h"
#include "engine/audio/audio.h"
#include "engine/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout_reader.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kPieceOverlap = 2;
// The land's x for pages 1 to 3. The first and last values also limit a drag, so they must stay
// the greatest and the least.
constexpr std::array<double, 3> kPageOffsets = {0, -479, -1280};
constexpr double kDragSlop = 60;

struct Building {
    Weak<Node> MapLayer::*field;
    // Counted from 1, as `part` takes it.
    int piece;
    const char* widget;
    void (*enter)();
};

constexpr Building kBuildings[] = {
    {&MapLayer::btnTask, 2, "Panel_building_7", gates::enterTasks},
    {&MapLayer::btnCamp, 3, "Panel_building_11", gates::enterCampaign},
    {&MapLayer::btnWorld, 3, "Panel_building_12", gates::enterWorldMap},
    {&MapLayer::btnRecruit, 3, "Panel_building_9", gates::enterRecruiting},
    {&MapLayer::btnSmithy, 2, "Panel_building_6", gates::enterSmithy},
    {&MapLayer::btnShop1, 2, "Panel_building_8", gates::enterShop},
    {&MapLayer::btnShop2, 2, "Panel_building_4", gates::enterMysteryShop},
    {&MapLayer::btnArena, 3, "Panel_building_10", gates::enterArena},
    {&MapLayer::btnGang, 1, "Panel_building_1", gates::enterGuild},
    {&MapLayer::btnRed, 1, "Panel_building_2", [] {}},
};

struct Decoration {
    const char* file;
    /// Of its middle, on the land.
    Vec2 position;
};

/// Tagged from 1, in this order.
constexpr Decoration kDecorations[] = {
    {"gaf/map/chuansongzhen.gaf", {2030, 392}}, {"gaf/map/deng.gaf", {272, 172}},
    {"gaf/map/deng.gaf", {632, 172}},           {"gaf/map/deng.gaf", {1118, 172}},
    {"gaf/map/deng.gaf", {1400, 172}},          {"gaf/map/deng.gaf", {1602, 172}},
    {"gaf/map/deng.gaf", {1772, 172}},          {"gaf/map/deng.gaf", {2162, 172}},
    {"gaf/map/dongfu.gaf", {1010, 352}},        {"gaf/map/huo.gaf", {2205, 217}},
    {"gaf/map/huo.gaf", {2375, 217}},           {"gaf/map/huoguang.gaf", {802, 212}},
    {"gaf/map/jitan.gaf", {130, 318}},          {"gaf/map/penquan.gaf", {1660, 221}},
    {"gaf/map/pubu.gaf", {1192, 425}},          {"gaf/map/shuye.gaf", {620, 280}},
    {"gaf/map/shuye.gaf", {1590, 270}},         {"gaf/map/yantong.gaf", {828, 440}},
};
constexpr int kDecorationOrder = 10;
// Tags from the table above: 2 to 8 are the seven `deng.gaf` entries and 9 is `dongfu.gaf`. A
// decoration inserted before them shifts these numbers.
constexpr int kFirstNightLight = 2, kLastNightLight = 9;

void markCorner(Node& plaque, bool shown) {
    utils::setRedMark(plaque, shown, {plaque.contentSize().width, plaque.contentSize().height});
}

// Each tick writes the time left and then counts down in the lambda's own copy of `seconds`.
// Starting from 2, the ticks show 2, 1 and 0, and the third also removes the label and tells the
// player.
void addMerchantCountdown(Node& building, std::int64_t seconds) {
    auto text = utils::getTextWidget({.fontSize = 20, .outLineColor = kBlack, .outLineSize = 2});
    Label& label = utils::addAt(building, std::move(text), {building.contentSize().width / 2, 0});
    label.schedule(1, [&label, seconds]() mutable {
        label.setText(utils::timeFormat(seconds));
        if (seconds-- > 0) return;
        label.removeFromParent();
        alert("神秘商人离开了", {.order = ORDER_LOGIC_LAYER});
    });
}

void obeySoundSwitches(const Role& role) {
    Audio& audio = director().audio();
    role.isMusicOpen ? audio.resumeMusic() : audio.pauseMusic();
    role.isSoundOpen ? audio.resumeAllEffects() : audio.pauseAllEffects();
}

}  // namespace

MapLayer::MapLayer() : _isNight(utils::isNight()), lightAwaited_(!game().periodKnown) {
    game().viewName = "MapLayer";
    buildSky();
    buildLand();
    bindBuildings();
    addDecorations();
    buildNightMask();
    watchForChange(!_isNight);
    bindDrag();
    // Qualified, because a virtual call in a constructor stops at this class anyway.
    MapLayer::refresh();
    MapLayer::rotationPage(3);
}

void MapLayer::buildLand() {
    land = &addChild(std::make_unique<Node>(), kLandOrder);
    land->setName("land");
    land->setContentSize(kLandSize);
    double left = 0;
    for (size_t i = 0; i < parts_.size(); ++i) {
        auto piece = loadLayout(fmt::format("GUI/Map_Main_New_{}.ExportJson", i + 1));
        parts_[i] = &utils::addAt(*land, std::move(piece), {left, 0}, anchor::kBottomLeft);
        // With a first piece 900 wide, the second starts at 898.
        left += parts_[i]->contentSize().width - kPieceOverlap;
    }
    mercyShopNpc = part(2).find("NPC");
}

void MapLayer::bindBuildings() {
    for (const Building& building : kBuildings) {
        Widget& widget = part(building.piece).find<Widget>(building.widget);
        this->*building.field = widget;
        // `building` may be captured by reference, because the table it comes from lives as long
        // as the program.
        utils::onClick(widget, [this, &building] {
            if (!isTurn) building.enter();
        });
    }
}

void MapLayer::addDecorations() {
    if (_isNight) {
        addWindowLights();
    }
    int tag = 0;
    for (const Decoration& decoration : kDecorations) {
        auto& animation = land->addChild(std::make_unique<FrameAnimation>(decoration.file), kDecorationOrder, ++tag);
        animation.place(decoration.position, anchor::kCenter);
        animation.startLooping();
    }
}

void MapLayer::bindDrag() {
    // In front of the land, so that a building hears of a touch's end only after `isTurn` is settled.
    Node& surface = addChild(std::make_unique<Node>(), kDragOrder);
    const auto began = [this](const Touch&) {
        isTurn = false;
        x = land->position().x;
        return true;
    };
    const auto moved = [this](const Touch& touch) {
        const Vec2 next = land->position() + Vec2{touch.delta().x, 0};
        // A step that would reach or pass a limit is dropped whole, not shortened: at -1275, a
        // move of -10 leaves the land where it is.
        if (next.x <= kPageOffsets.back() || next.x >= kPageOffsets.front()) return;
        land->setPosition(next);
        sky->setPosition(next);
    };
    // Compares only the two ends of the touch: a net shift of 60 is still a tap, 61 is a drag, and
    // dragging out and back again is a tap.
    const auto ended = [this](const Touch&) { isTurn = std::abs(land->position().x - x) > kDragSlop; };
    surface.addTouchListener({.swallows = false, .began = began, .moved = moved, .ended = ended});
}

void MapLayer::rotationPage(int page) {
    // Other page numbers leave the land where it is.
    if (page >= 1 && page <= std::ssize(kPageOffsets)) land->setPositionX(kPageOffsets[page - 1]);
}

void MapLayer::refresh() {
    // Comes first, because it may change `_isNight`, which the lamps below follow, and may start
    // music, which the sound switches must still be able to pause.
    settleLight();
    const Role& role = *game().role;
    // Like the arena's, the prayer's mark waits until its building opens: a locked building has nothing waiting.
    markCorner(part(1).find("Image_29"), !role.isPray && role.level >= gates::kGuildLevel);
    refreshMerchant();
    markCorner(part(3).find("Image_26"), role.canRank && role.level >= gates::kArenaLevel);
    markCorner(part(2).find("Image_21"), role.haveTask1 || role.haveTask2);
    obeySoundSwitches(role);
    weather();
    for (int tag = kFirstNightLight; tag <= kLastNightLight; ++tag) land->childByTag(tag)->setVisible(_isNight);
}

void MapLayer::refreshMerchant() {
    const Role& role = *game().role;
    // Takes away the countdown of the last refresh, so that two never run side by side.
    btnShop2->removeAllChildren();
    if (role.shop3Cooldown > 0) addMerchantCountdown(*btnShop2, role.shop3Cooldown);
    mercyShopNpc->setVisible(role.isShop3Open);
}

}  // namespace morvex
