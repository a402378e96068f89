// Leaves frames of a fight in build/screens.
#include <gmock/gmock.h>

#include "client/battle/battle_member.h"
#include "client/battle/strip.h"
#include "client/game.h"
#include "tests/support/fight_driver.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace testkit;

/// At the fight's most crowded: ten units stand and numbers burst over them, all below the top bar and inside the
/// window, and every name clear of every bar and of the other names.
void expectCrowdReadable(Battle& battle) {
    const engine::Rect window{{0, 0}, engine::kDesignSize};
    constexpr double kTopBarBottom = 640;
    std::vector<engine::Rect> names, bars;
    size_t numbers = 0;
    for (const auto& [index, unit] : battle.heroAll) {
        if (unit->isDead) continue;
        names.push_back(unit->nameLabel->worldBounds());
        bars.push_back(unit->hpStrip->worldBounds());
        const engine::Rect drawing = unit->armature->worldBounds();
        EXPECT_TRUE(drawing.left() >= 0 && drawing.right() <= window.right()) << unit->name;
    }
    for (const auto& [number, end] : battle.risingTexts) {
        if (!number) continue;
        ++numbers;
        const engine::Rect shown = number->worldBounds();
        EXPECT_TRUE(shown.top() <= kTopBarBottom && shown.left() >= 0 && shown.right() <= window.right());
    }
    EXPECT_EQ(names.size(), 10u);
    EXPECT_GE(numbers, 4u);
    for (size_t i = 0; i < names.size(); ++i) {
        for (const engine::Rect& bar : bars) EXPECT_FALSE(bar.intersects(names[i])) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(names[j].intersects(names[i])) << i << " " << j;
    }
}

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
    expectCrowdReadable(battle);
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

TEST(BattleLook, EveryUnitStandsInsideTheWindowOnceTheWalkInIsOver) {
    FightDriver driver;
    Fight fight;
    // A side with more ground-takers walks further in, which leaves the other side's rear beyond the edge.
    fight.attackers = {general(1038), machine(2022), machine(2029), machine(2001), machine(2008)};
    fight.defenders = {dummy(1002), dummy(1003), dummy(1004), dummy(1005), machine(2036)};
    Battle& battle = driver.startFighting(fight);
    driver.wait(2);
    for (const auto& [index, unit] : battle.heroAll) {
        if (unit->isDead || unit->isBuilding) continue;
        const engine::Rect drawing = unit->armature->worldBounds();
        EXPECT_TRUE(drawing.left() >= 0 && drawing.right() <= engine::kDesignSize.width)
            << unit->name << " " << drawing.left() << " " << drawing.right();
    }
    driver.screenshot("battle_machines");
}

}  // namespace
}  // namespace morvex
