#include <gmock/gmock.h>

#include "localserver/handlers/items_rules.h"
#include "tests/support/tables.h"

namespace localserver {
namespace {

TEST(ItemsRulesTest, PacksGiveAllTheyHoldOrOneEntryEachAndMakingCostsByKind) {
    const tables::Config& cfg = testkit::packTables();
    Dice dice(7);
    const tables::PropRow& starter = cfg.prop.at(10019);
    EXPECT_THAT(openGiftPacks(starter, 3, dice),
                testing::ElementsAre(tables::Award{1, 30000}, tables::Award{10010, 30}, tables::Award{10023, 15}));

    const tables::PropRow& chest = cfg.prop.at(10020);
    int packs = 0;
    for (const tables::Award gift : openGiftPacks(chest, 50, dice)) {
        const auto entry = std::ranges::find(chest.award, gift.id, &tables::Award::id);
        ASSERT_NE(entry, chest.award.end());
        packs += gift.amount / entry->amount;
    }
    EXPECT_EQ(packs, 50);

    const tables::EquipRow& piece = cfg.equip.at(20112);
    EXPECT_EQ(makingCost(cfg, 20112), piece.equipLevel * piece.equipLevel * 1000);
    EXPECT_EQ(makingCost(cfg, 10004), cfg.prop.at(10004).price);
}

}  // namespace
}  // namespace localserver
