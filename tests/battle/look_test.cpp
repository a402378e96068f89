// Leaves frames of a fight in build/screens.
#include <gmock/gmock.h>

#include "client/battle/battle_member.h"
#include "client/battle/strip.h"
#include "client/game.h"
#include "client/screens.h"
#include "tests/support/fight_driver.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace testkit;

/// What a player reads over the field: the names, the rising numbers and status pictures, and the bars.
struct FieldLabels {
    // World rectangles from one moment. The rising texts come first in `labels` and the names
    // after them, so one pass over the list tests both kinds against one another.
    std::vector<engine::Rect> labels, bars;
    size_t names = 0, texts = 0;
};

// Works on positions as they stand at the call and keeps no link to the units, so it has to be
// called again once the clock has moved.
FieldLabels labelsOf(Battle& battle) {
    FieldLabels field;
    field.labels = battle.risingTexts.shown();
    // Taken before the names join the same list; any later the size would count both kinds.
    field.texts = field.labels.size();
    for (const auto& [index, unit] : battle.heroAll) {
        // A hidden or fully faded unit gives neither a bar nor a name, as there is nothing on
        // screen to cover.
        if (!unit->isVisible() || unit->opacity() == 0) continue;
        field.bars.push_back(unit->hpStrip->worldBounds());
        // The bar is already in the list here, so a unit whose name is hidden still has a bar that
        // the labels must keep off.
        if (!unit->nameLabel->isVisible()) continue;
        field.labels.push_back(unit->nameLabel->worldBounds());
        ++field.names;
    }
    return field;
}

std::string described(const engine::Rect& rect) {
    return fmt::format("({}, {}) to ({}, {})", rect.left(), rect.bottom(), rect.right(), rect.top());
}

/// No two labels overlap, and none covers a bar.
void expectLabelsApart(const FieldLabels& field) {
    const auto& labels = field.labels;
    for (size_t i = 0; i < labels.size(); ++i) {
        for (const engine::Rect& bar : field.bars)
            EXPECT_FALSE(bar.intersects(labels[i])) << described(labels[i]) << " on " << described(bar);
        // `j` stays below `i`, so a pair is tested once and no label meets itself: three labels
        // give the pairs 1-0, 2-0 and 2-1.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(labels[j].intersects(labels[i])) << described(labels[i]) << " on " << described(labels[j]);
    }
}

/// At the fight's most crowded: ten units stand and numbers burst over them, all below the top bar and inside the
/// window, and every name clear of every bar and of the other names.
void expectCrowdReadable(Battle& battle) {
    const engine::Rect window{{0, 0}, engine::kDesignSize};
    constexpr double kTopBarBottom = 640;
    for (const auto& [index, unit] : battle.heroAll) {
        const engine::Rect drawing = unit->armature->worldBounds();
        // A dead unit may lie past an edge; the living must fit between the left and right edges.
        EXPECT_TRUE(unit->isDead || (drawing.left() >= 0 && drawing.right() <= window.right())) << unit->name;
    }
    for (const engine::Rect& shown : battle.risingTexts.shown())
        EXPECT_TRUE(shown.top() <= kTopBarBottom && shown.left() >= 0 && shown.right() <= window.right());
    const FieldLabels field = labelsOf(battle);
    // With hardly any numbers up, the overlap check would pass for want of something to compare.
    EXPECT_GE(field.texts, 3u);
    expectLabelsApart(field);
}

TEST(BattleLook, ACampaignRoundFromLoadingScreenToWinPose) {
    FightDriver driver;
    Fight fight = evenFight();
    // Only the defenders are replaced; the attackers of `evenFight()` stay and are the ones
    // charged and tapped below.
    fight.defenders = {monster(3005, 70), monster(3008, 70), monster(3004, 70), monster(3003, 70), monster(3006, 70)};
    fight.type = BATTLE_TYPE_PVE;
    fight.kind = CAMP;
    fight.options = {.totalRound = 3};
    Battle& battle = driver.start(fight);
    EXPECT_FALSE(screens::shown().battleMain);
    driver.waitUntil("the end of the loading", [] { return bool(screens::shown().battleMain); });

    driver.wait(1.1);
    // "1/3" follows from `totalRound`, and the clock still reads 01:30 more than a second after
    // loading, so the walk-in costs no fighting time.
    EXPECT_TRUE(driver.shows("01:30") && driver.shows("1/3") && driver.shows("X 1"));
    driver.screenshot("battle_walk_in");
    driver.wait(7.2);
    driver.screenshot("battle_fight");

    driver.attacker(2).updatePower(kPowerFull);
    driver.attacker(4).updatePower(kPowerFull);
    // The head can only be tapped to effect once its unit may cast, so the flag is awaited before
    // the tap.
    driver.waitUntil("a super skill", [&] { return driver.attacker(4).canSuperSkill; });
    driver.tap("Head_4");
    driver.wait(0.7);
    expectCrowdReadable(battle);
    driver.screenshot("battle_super_skill");

    driver.tap("Button_pause");
    driver.screenshot("battle_pause");
    driver.tap("Button_resume");
    // From here nobody taps, so the fight has to carry itself to its end within the limit of 90.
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
        // Buildings are passed over as well as the dead, so only living, non-building units are
        // held to the window.
        if (unit->isDead || unit->isBuilding) continue;
        const engine::Rect drawing = unit->armature->worldBounds();
        EXPECT_TRUE(drawing.left() >= 0 && drawing.right() <= engine::kDesignSize.width)
            << unit->name << " " << drawing.left() << " " << drawing.right();
    }
    driver.screenshot("battle_machines");
}

TEST(BattleLook, TenInOneHeapCanBeToldApartAtEveryMoment) {
    FightDriver driver;
    Fight fight;
    for (const int id : {1035, 1049, 1020, 1022, 1027}) fight.attackers.push_back(general(id));
    for (const int id : {1021, 1017, 1030, 1031, 1032}) fight.defenders.push_back(general(id));
    fight.kind = ARENA_RANK;
    Battle& battle = driver.startFighting(fight);
    size_t crowdest = 0;
    // Samples every 0.1 seconds, 200 times at most, which covers up to 20 seconds or less if the
    // fight ends first.
    for (int tenth = 0; tenth < 200 && !battle.isEnd; ++tenth) {
        driver.wait(0.1);
        const FieldLabels field = labelsOf(battle);
        expectLabelsApart(field);
        // Stops at the first crowded frame that fails; the same overlap would otherwise be
        // reported again for many samples.
        if (testing::Test::HasFailure()) break;
        // Where most is written over the field at once.
        if (field.texts > crowdest) {
            crowdest = field.texts;
            driver.screenshot("battle_heap");
        }
    }
    // Proves that the run really had a crowd: six rising texts at once, not counting names.
    EXPECT_GE(crowdest, 6u);
}

}  // namespace
}  // namespace morvex
