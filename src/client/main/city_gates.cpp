/*
 * Opens the screens of the city's buildings, some of them only on a condition. `admits` hands its
 * condition back and shows the refusal when it is false, so each gate reads as a single test;
 * `admitsFrom` does this for a level. Gates with a condition read `game().role` without a check,
 * so they may be called only once a role exists.
 */
#include "client/main/city_gates.h"

#include <fmt/format.h>

#include "client/game.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/widgets/messages.h"

namespace morvex::gates {
namespace {

constexpr int kSmithyStage = 100109;

bool admits(bool isOpen, const char* refusal) {
    if (!isOpen) tips(refusal);
    return isOpen;
}

// The level itself is enough: at a gate of 10, a lord of level 10 passes. The formatted text lives
// until the end of the full expression, so the pointer stays valid throughout `admits`.
bool admitsFrom(int level) {
    return admits(game().role->level >= level, fmt::format("{}级开放", level).c_str());
}

}  // namespace

void enterTasks() {
    screens::openTaskPanel();
}

void enterCampaign() {
    screens::openCampList();
}

void enterWorldMap() {
    if (admitsFrom(kWorldMapLevel)) scene().enterGangWorldScene();
}

void enterRecruiting() {
    screens::openGeneralRecruitPanel();
}

void enterSmithy() {
    // The record serves only as a yes or no: finding one for this stage opens the smithy.
    if (admits(game().role->findCampRecord(kSmithyStage), "通关关卡四世三公可开启")) screens::openSmithyPanel();
}

void enterShop() {
    if (admitsFrom(kShopLevel)) screens::openShopPanel(screens::ShopType::Main);
}

void enterMysteryShop() {
    if (admits(game().role->isShop3Open, "神秘商人暂未出现")) screens::openShopPanel(screens::ShopType::Mystery);
}

void enterArena() {
    if (admitsFrom(kArenaLevel)) screens::openArenaPanel();
}

void enterGuild() {
    if (!admitsFrom(kGuildLevel)) return;
    // Reached only past the level gate, so a refused tap does not finish the guide step. Both
    // panels below count for it.
    game().finishGuideStep(GuideFinish::GuildBuildingTapped);
    // A `gangId` of 0 or less means no guild yet, which leads to the applications.
    game().role->gangId > 0 ? screens::openGangPanel() : screens::openGangApplicationPanel();
}

}  // namespace morvex::gates
