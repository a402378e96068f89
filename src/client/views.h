// What the core needs of the screens that are built on it. Each screen derives from its view.
#pragma once

#include <string>

#include "client/model/records.h"
#include "client/widgets/dialog.h"
#include "engine/scene/layer.h"

namespace morvex {

struct General;

/// The scene that runs from the end of start-up until the main city opens.
class LoginView : public engine::Scene {
public:
    /// Shows the account form.
    virtual void gotoLogin() = 0;
    /// The two story texts of the new player's road, before and after the first battle.
    virtual void gotoFirstPlotScene() = 0;
    virtual void gotoSecondPlotScene() = 0;
    /// The two outcomes of the native log-in on channel "qj".
    virtual void gotoQjLogin(const std::string& sid) = 0;
    virtual void sdkLoginFail() = 0;
};

enum class ExchangeKind { Silver = 1, Stamina = 2 };

/// The frame over the city map.
class HudView : public engine::Layer {
public:
    /// Redraws it from the lord, and announces what is new.
    virtual void refresh() = 0;
    virtual void showEventIcon(const AdEvent& event) = 0;
    virtual void hideEventIcon(const AdEvent& event) = 0;
    virtual void createExchangeDialog(ExchangeKind kind) = 0;
    /// Reveals every general who has not been announced yet.
    virtual void updateNewGeneral() = 0;
    /// Celebrates a star-up; `oldGeneral` is a copy from before the request.
    virtual void updateStarUp(const General& newGeneral, const General& oldGeneral) = 0;

    /// The buttons at which the guide can point.
    engine::Weak<engine::Node> Btn_wu_jiang, Btn_tu_jian;
    /// The strip in which the chat ticker runs; hidden until it has a line.
    engine::Weak<engine::Node> Chat_bg;
    /// Whether the slide-out panel, which holds those two buttons, is pushed out.
    bool hide = false;
};

/// A map of sections that lie side by side and host the figures of random events.
class SectionedMap {
public:
    virtual ~SectionedMap() = default;
    /// Counted from 1, left to right.
    virtual engine::Node& part(int number) = 0;
};

/// The city, in three sections.
class CityMapView : public engine::Layer, public SectionedMap {
public:
    /// Redraws it from the lord, the period and the weather.
    virtual void refresh() = 0;
    /// Scrolls at once to page 1 (guild, smithy, tasks), 2 (shop) or 3 (recruiting, arena, world map, campaign).
    virtual void rotationPage(int page) = 0;

    /// The mystery merchant's figure.
    engine::Weak<engine::Node> mercyShopNpc;
    /// The buildings at which the guide can point.
    engine::Weak<engine::Node> btnGang, btnSmithy, btnTask, btnShop1, btnRecruit, btnArena, btnCamp, btnWorld;
};

/// An area of the territory war, in five sections, opened over the world map. It stands apart from the stack of
/// windows: its close button lies on the information layer beside it.
class AreaMapView : public Screen, public SectionedMap {
protected:
    AreaMapView() : Screen(ORDER_BATTLE_AREA, WindowStack::StandsApart) {}
};

/// The territory war's world map.
class WorldMapView : public engine::Layer {
public:
    bool isClosable() const override { return true; }
    /// Leads back to a new main scene.
    void close() override = 0;
};

/// The collection book's dialog of one piece of equipment, as the generals screen leafs through its recommended
/// pieces in it.
class AtlasEquipView : public Dialog {
public:
    /// The dialog's frame, beside which the generals screen lays its strip of pieces.
    engine::Node& dialogRoot() { return root; }
    /// Whether the side panel (the recipe tree or the ways to get the piece) is drawn out.
    virtual bool isAttr() const = 0;
    /// Draws the side panel out for the piece, or back in while it is out.
    virtual void openAttr(int equipCfgId) = 0;
    /// Discards a side panel that has been drawn back, so that the next `openAttr` builds it afresh.
    virtual void dropAttrPanel() = 0;
    /// Shows another piece in the same dialog.
    virtual void updateInfo(int equipCfgId) = 0;

protected:
    using Dialog::Dialog;
};

/// A running fight.
class BattleView : public Screen {
protected:
    BattleView() : Screen(ORDER_BATTLE_LAYER, WindowStack::StandsApart) {}
};

}  // namespace morvex
