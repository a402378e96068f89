/*
 * Checks the rules for skills, machines, kits and guild buildings, partly with bare numbers and
 * partly against the packed tables, so a change to that data can fail these tests too.
 */
#include <gmock/gmock.h>

#include "rules/armory.h"
#include "rules/generals.h"
#include "rules/guild.h"
#include "rules/smithy.h"
#include "tests/support/tables.h"

namespace rules {
namespace {

TEST(SharedSkillRules, SkillSlotsOpenEveryFifteenLevelsAndCostBooksByTheirBaseLevelUpToACapBelowTheGenerals) {
    struct Case {
        int slot, base, books, book, cap;
    };
    // A general of level 40.
    for (const Case& row : {Case{1, 1, 1, 10021, 40}, Case{1, 39, 39, 10021, 40}, Case{2, 3, 6, 10021, 40},
                            Case{3, 24, 48, 10022, 25}, Case{4, 9, 45, 10022, 10}}) {
        // The books are the base level times a factor of the slot: 1, 2, 2 and 5, so slot 4 at
        // base 9 takes 45. Slot 4 opens only at level 45, yet a step is still worked out for this
        // general of level 40, with a cap of 10.
        const SkillStep step = skillStepOf(row.slot, row.base, 40);
        EXPECT_EQ(step.books, row.books) << row.slot;
        EXPECT_EQ(step.book, row.book) << row.slot;
        EXPECT_EQ(step.cap, row.cap) << row.slot;
    }
    EXPECT_EQ(skillSlotLevel(1), 0);
    EXPECT_EQ(skillSlotLevel(2), 15);
    EXPECT_EQ(skillSlotLevel(4), 45);
}

TEST(SharedArmoryRules, EachLineOffersItsHighestUnlockedMachineInThePlaceWhereItFirstStood) {
    using testing::ElementsAre;
    constexpr int kBallista = 2001, kCatapult = 2008, kArrowTower = 2015;
    const tables::Config& cfg = testkit::packTables();
    EXPECT_THAT(makeableMachines(cfg, 1), ElementsAre(kBallista));
    EXPECT_THAT(makeableMachines(cfg, 4), ElementsAre(kBallista + 1, kCatapult, kArrowTower));
    // A higher machine replaces the lower one of its line without moving, and a newly opened line
    // joins at the end.
    EXPECT_THAT(makeableMachines(cfg, 7), ElementsAre(kBallista + 2, kCatapult + 1, kArrowTower + 1, 2022));
    EXPECT_EQ(kitComposeCost(1), 500);
    // The cost grows with the square of the level: 500 * 3 * 3 = 4500.
    EXPECT_EQ(kitComposeCost(3), 9 * 500);
    // Recycling gives back half of the merit that making took, shown unrounded.
    EXPECT_EQ(recycledMerit(900), 450);
    EXPECT_EQ(recycledMerit(901), 450.5);
}

TEST(SharedGuildRules, ABuildingHoldsAHundredDurabilityALevel) {
    EXPECT_EQ(topDurability(1), 100);
    EXPECT_EQ(topDurability(kTopBuildingLevel), 1200);
}

TEST(SharedSmithyRules, AFullBagsSetBonusStandsInTheMeterRowOfItsBagAtItsLowestLevel) {
    const tables::Config& cfg = testkit::packTables();
    for (int bag = 1; bag <= kKitBags; ++bag) {
        for (int level = 1; level <= kKitLevels; ++level) {
            // Every pair of bag and level must have a row; the assertion stops the test before a
            // null row is read.
            const tables::KitsMeterRow* row = cfg.kitsMeter.find(kitsMeterRow(bag, level));
            ASSERT_NE(row, nullptr) << bag << " " << level;
            EXPECT_EQ(row->type, bag) << level;
        }
    }
    EXPECT_EQ(kitsMeterRow(2, 1), 6);
    EXPECT_EQ(kitsMeterRow(kKitBagForEveryone, kKitLevels), 20);
}

}  // namespace
}  // namespace rules
