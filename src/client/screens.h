// The screen registry: how the core and one feature reach another without including it.
// Each function is defined beside the screen that it opens.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/lifetime.h"

namespace engine {
class Scene;
class Widget;
}  // namespace engine

namespace protocol {
class GetChatMessageResponse;
class GuardNpcData;
}  // namespace protocol

namespace tables {
struct GuideRow;
}

namespace morvex {

class AreaMapView;
class AtlasEquipView;
class BattleView;
class CityMapView;
enum class GuideFinish;
class HudView;
class LoginView;
struct Item;
class WorldMapView;

namespace screens {

// What the running scene shows

/// The screens that the core and the features follow while they stand in the running scene. Each sets its handle as
/// it comes, and the handle reads as empty once it has gone.
struct Shown {
    engine::Weak<HudView> hud;
    engine::Weak<CityMapView> map;
    engine::Weak<WorldMapView> worldMap;
    /// The maps of the areas 2002 and 2005.
    engine::Weak<AreaMapView> bzCity, lzCity;
    /// From the end of its loading screen on.
    engine::Weak<BattleView> battleMain;
};
/// The scene manager holds them.
Shown& shown();

// Scenes, which `scene()` runs

/// The first scene: it checks for an update and loads what the log-in needs.
std::unique_ptr<engine::Scene> makeUpdateScene();
std::unique_ptr<LoginView> makeLoginScene();
/// What follows each of the log-in scene's two story texts: the first battle, and role creation.
void gotoFirstBattle();
void gotoCreateRole();
std::unique_ptr<engine::Scene> makeLoadingScene(std::function<void()> onFinished);
std::unique_ptr<engine::Scene> makeMainScene();
std::unique_ptr<engine::Scene> makeWorldMapScene();
/// The battle-map editor, a developer's scene that the game never enters.
std::unique_ptr<engine::Scene> makeMapEditScene();

// The tutorial guide

void globalCheckGuideStart();
void globalCheckGuideFinish();
bool checkGuideHasFinish(int guideId);
void StartStepGuide(const tables::GuideRow& step);
void StopUserGuide();
/// Starts again a step that waits for its control; otherwise nothing.
void ResumeStepGuide();
/// After a try that failed (a lost round): leads the lord back to the running guide's latest step that ended with
/// this code, so that he tries again; nothing when no such step lies behind the running one.
void retryGuideStep(GuideFinish code);
/// For a lord who left between two guides: raises the trigger that would have started the next one, as a stage won,
/// the guide finished last or a level reached did for a new lord; otherwise nothing.
void takeUpNextGuide();

// The chat

/// Files a poll's lines in `GlobalChatData`, which is made on first use, and runs the HUD's ticker.
void addChatData(const protocol::GetChatMessageResponse& reply);
/// Makes `GlobalChatData` when there is none, and stops the ticker.
void stopChatTicker();
/// Nothing while the chat window is open.
void openChatLayer();

// The player's services

enum class ShopType { Main = 1, Travelling = 2, Mystery = 3, WarMerit = 4, Guild = 5, Turntable = 6 };

void openShopPanel(ShopType type);
void openTaskPanel();
bool isTaskPanelOpen();
/// Has an open task screen ask for its list again; nothing while it is closed.
void reloadTaskPanel();
void openMailPanel();
void openRoleInfoLayer();
void openVipPanel();
void openFirstPayPanel();
void openSignInPanel();
/// The developer panel.
void openFuncLayer();

// Generals, equipment and items

enum class GeneralTab { Attributes = 1, Bag = 2, Skills = 3 };

void openGeneralPanel(GeneralTab tab = GeneralTab::Attributes);
void openGeneralRecruitPanel();
void openGeneralWYMJPanel();
/// Has the open screen of the unique generals ask for its list again ("ZMWYMJUI").
void reloadGeneralWYMJPanel();
void openAtlasPanel();
void openBagPanel();
void openSmithyPanel();
void openMaterialPanel();

/// The ways to get an item of `cfg_prop` or `cfg_equip`, as a widget for the caller to place in a dialog. Taking a way
/// first calls `leave`, which closes the screens that the panel sits in, and then opens the way's screen.
std::unique_ptr<engine::Widget> makeAtlasWayPanel(int itemCfgId, std::function<void()> leave);
/// The collection book's dialog of one piece of `cfg_equip`. `closeParent` closes the screen that opened it, for a way
/// taken from its side panel. The generals screen shows its recommended pieces in it, one after another.
engine::Weak<AtlasEquipView> openAtlasEquipPanel(int equipCfgId, std::function<void()> closeParent);
/// The sell dialog of a bag entry. Its reply ("SellProp", "SellEquip" or "SellGem") goes to the handlers that the
/// opening screen registered.
void openSellPropDialog(const Item& item);
/// Rebuilds the equipment-bag tab of the open generals screen; nothing while that screen is closed.
void refreshGeneralBagTab();
/// Redraws the smithy's crafting tab for the item it shows, while the smithy is open on that tab; otherwise nothing.
void refreshSmithyComposeTab();
/// The card of a prop, a piece of equipment or a kit, without buttons, as a tap on its icon shows it; nothing for any
/// other id.
void openItemCard(int id);

// The campaign, the arena and the activities

enum class ArenaTab { Rank = 1, Ten = 2, Challenge = 3 };

/// Without a chapter it shows the furthest open one.
void openCampList(std::optional<int> chapter = {});
/// Shows the stage's chapter and, unless the stage is locked, its dialog half a second later.
void openCampStage(int campId);
void openArenaPanel(ArenaTab tab = ArenaTab::Rank);
void openTurntablePanel();
/// Asks for the turntable again ("TurntableInit"); an open turntable redraws its pool and ranking from the reply.
void reloadTurntablePanel();
void openServerOpenActivityPanel();

// Random events

void openBullyPanel(std::int64_t eventId);
void openMakeGeneralPanel(std::int64_t eventId);
void openBossAttackPanel(std::int64_t eventId, std::int64_t ownerId);
void openTreasureCavePanel(std::int64_t eventId);
/// The guard event's panel for one of the bandits that "GuardInit" listed.
void openGuardPanel(std::int64_t eventId, const protocol::GuardNpcData& npc);

// The guild

void openGangPanel();
void openGangApplicationPanel();
void openGangAngelPanel();
void openGangGuardPanel();
/// Another lord's profile ("LookRoleInfo"). With both authorities 1 it only shows him.
void openGangMemberInfoPanel(std::int64_t roleId, int targetAuthority, int ownAuthority);
/// Has the guild compound ask for the guard event's bandits again, while it is the guild window's open tab.
void refreshGangCompound();

}  // namespace screens
}  // namespace morvex
