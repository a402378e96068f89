// The registry's entries whose screens are not written yet. Each leaves this file when its screen arrives.
#include "client/public/log.h"
#include "client/screens.h"
#include "client/views.h"
#include "engine/ui/widget.h"

namespace morvex::screens {
namespace {

void unwritten(const char* screen) {
    cclog("%s is not written yet", screen);
}

}  // namespace

std::unique_ptr<engine::Scene> makeWorldMapScene() {
    unwritten("WorldMapScene");
    return nullptr;
}

std::unique_ptr<engine::Scene> makeMapEditScene() {
    unwritten("MapEditScene");
    return nullptr;
}

// These open nothing and are called all the time, so they stay silent.
void addChatData(const protocol::GetChatMessageResponse&) {}
void stopChatTicker() {}

void openChatLayer() {
    unwritten("ChatLayer");
}

void openShopPanel(ShopType) {
    unwritten("ShopPanel");
}

void openMailPanel() {
    unwritten("MailPanel");
}

void openRoleInfoLayer() {
    unwritten("RoleInfoLayer");
}

void openVipPanel() {
    unwritten("VipPanel");
}

void openFirstPayPanel() {
    unwritten("FirstPayPanel");
}

void openSignInPanel() {
    unwritten("SignInPanel");
}

void openFuncLayer() {
    unwritten("FuncLayer");
}

void openGeneralPanel(GeneralTab) {
    unwritten("GeneralPanel");
}

void openGeneralWYMJPanel() {
    unwritten("GeneralWYMJPanel");
}

void reloadGeneralWYMJPanel() {}

void openAtlasPanel() {
    unwritten("AtlasPanel");
}

void openBagPanel() {
    unwritten("BagPanel");
}

void openSmithyPanel() {
    unwritten("SmithyPanel");
}

void openMaterialPanel() {
    unwritten("MaterialPanel");
}

// Refreshes of screens that cannot be open yet.
void refreshGeneralBagTab() {}
void refreshSmithyComposeTab() {}
void refreshGangCompound() {}

void openArenaPanel(ArenaTab) {
    unwritten("ArenaPanel");
}

void openBossAttackPanel(int, int) {
    unwritten("BossAttackPanel");
}

void openGuardPanel(int, const protocol::GuardNpcData&) {
    unwritten("GuardPanel");
}

void openGangMemberInfoPanel(int, int, int) {
    unwritten("GangMemberInfoPanel");
}

void openGangPanel() {
    unwritten("GangPanel");
}

void openGangApplicationPanel() {
    unwritten("GangApplicationPanel");
}

void openGangAngelPanel() {
    unwritten("GangAngelPanel");
}

void openGangGuardPanel() {
    unwritten("GangGuardPanel");
}

}  // namespace morvex::screens
