#include <gmock/gmock.h>

#include "localserver/rules/forge.h"
#include "tests/support/tables.h"

namespace localserver {
namespace {

TEST(ForgeRulesTest, SkillSlotsCostBooksByTheirBaseLevelAndStopBelowTheGeneralsLevel) {
    struct Case {
        int slot, base, books, book, cap;
    };
    // A general of level 40.
    for (const Case& row : {Case{1, 1, 1, 10021, 40}, Case{1, 39, 39, 10021, 40}, Case{2, 3, 6, 10021, 40},
                            Case{3, 24, 48, 10022, 25}, Case{4, 9, 45, 10022, 10}}) {
        const SkillStep step = skillStepOf(row.slot, row.base, 40);
        EXPECT_EQ(step.books, row.books) << row.slot;
        EXPECT_EQ(step.book, row.book) << row.slot;
        EXPECT_EQ(step.cap, row.cap) << row.slot;
    }
}

TEST(ForgeRulesTest, MachinesOnGuardAreNotFreeToRecycle) {
    Lord lord;
    protocol::RoleData& role = *lord.mutable_role();
    for (const int id : {11, 12, 13, 14}) {
        protocol::GeneralData& unit = *role.add_generalsdata();
        unit.set_id(id);
        unit.set_type(static_cast<int>(tables::UnitType::kMachine));
        unit.set_cfgid(id == 14 ? 2008 : 2001);
    }
    role.add_gangpersonaldefenders(11);
    role.add_gangpublicdefenders(13);
    EXPECT_THAT(freeMachines(lord, 2001), testing::ElementsAre(12));
    EXPECT_THAT(freeMachines(lord, 2008), testing::ElementsAre(14));
    EXPECT_THAT(makeableMachines(testkit::packTables(), 4), testing::ElementsAre(2002, 2008, 2015));
    EXPECT_EQ(kitComposeCost(3), 9 * 500);
}

}  // namespace
}  // namespace localserver
