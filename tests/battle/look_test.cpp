// Leaves frames of a fight in build/screens.
#include <gmock/gmock.h>

#include "client/game.h"
#include "tests/support/fight_driver.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace testkit;

TEST(BattleLook, ACampaignRoundFromLoadingScreenToWinPose) {
    FightDriver driver;
    Fight fight = evenFight();
    fight.defenders = {monster(3005, 70), monster(3008, 70), monster(3004, 70), monster(3003, 70), monster(3006, 70)};
    fight.type = BATTLE_TYPE_PVE;
    fight.kind = CAMP;
    fight.options = {.totalRound = 3};
    Battle& battle = driver.start(fight);
    EXPECT_FALSE(game().battleMain);
    driver.waitUntil("the end of the loading", [] { return bool(game().battleMain); });

    driver.wait(1.1);
    EXPECT_TRUE(driver.shows("01:30") && driver.shows("1/3") && driver.shows("X 1"));
    driver.screenshot("battle_walk_in");
    driver.wait(7.2);
    driver.screenshot("battle_fight");

    driver.attacker(2).updatePower(kPowerFull);
    driver.attacker(4).updatePower(kPowerFull);
    driver.waitUntil("a super skill", [&] { return driver.attacker(4).canSuperSkill; });
    driver.tap("Head_4");
    driver.wait(0.7);
    driver.screenshot("battle_super_skill");

    driver.tap("Button_pause");
    driver.screenshot("battle_pause");
    driver.tap("Button_resume");
    game().autoBattle = true;
    driver.waitUntil(
        "the end", [&] { return battle.isEnd; }, 90);
    driver.wait(0.4);
    driver.screenshot("battle_end");
}

}  // namespace
}  // namespace morvex
