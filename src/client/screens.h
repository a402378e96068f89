// The screen registry: how the core and one feature reach another without including it.
// Each function is defined beside the screen that it opens.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Scene;
}

namespace protocol {
class GetChatMessageResponse;
}

namespace tables {
struct GuideRow;
}

namespace morvex {

class LoginView;

namespace screens {

// Scenes, which `scene()` runs

std::unique_ptr<LoginView> makeLoginScene();
std::unique_ptr<engine::Scene> makeLoadingScene(std::function<void()> onFinished);
std::unique_ptr<engine::Scene> makeMainScene();
std::unique_ptr<engine::Scene> makeWorldMapScene();

// The tutorial guide

void globalCheckGuideStart();
void globalCheckGuideFinish();
bool checkGuideHasFinish(int guideId);
void StartStepGuide(const tables::GuideRow& step);
void StopUserGuide();
/// Starts again a step that waits for its control; otherwise nothing.
void ResumeStepGuide();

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

// The campaign, the arena and the activities

enum class ArenaTab { Rank = 1, Ten = 2, Challenge = 3 };

/// Without a chapter it shows the furthest open one.
void openCampList(std::optional<int> chapter = {});
/// Shows the stage's chapter and, unless the stage is locked, its dialog half a second later.
void openCampStage(int campId);
void openArenaPanel(ArenaTab tab = ArenaTab::Rank);
void openTurntablePanel();
void openServerOpenActivityPanel();

// Random events

void openBullyPanel(int eventId);
void openMakeGeneralPanel(int eventId);
void openBossAttackPanel(int eventId, int ownerId);
void openTreasureCavePanel(int eventId);

// The guild

void openGangPanel();
void openGangApplicationPanel();
void openGangAngelPanel();
void openGangGuardPanel();

}  // namespace screens
}  // namespace morvex
