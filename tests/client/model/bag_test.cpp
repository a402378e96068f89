/*
 * Checks how often a recipe can be made from what the bag holds, using four small recipes in place
 * of the packed ones.
 */
#include "client/logic/bag/bag.h"

#include "client/base/cfg.h"
#include "client/game.h"
#include "engine/io/file_utils.h"
#include "tests/support/paths.h"

namespace morvex {
namespace {

TEST(BagTest, ScarcestMaterialDecidesHowOftenARecipeCanBeMade) {
    Tables tables;
    // Only the recipe table is replaced; the other tables still come from the pack.
    tables.load([](const std::filesystem::path& name) -> std::string {
        if (name.stem() != "cfg_equip_make") return engine::readFile(testkit::packDir() / name);
        return R"({"a": {"equipId": 20001, "item1": 10001, "num1": 1, "item2": 10002, "num2": 4},
                   "b": {"equipId": 20002, "item1": 10001, "num1": 2, "item3": 10002, "num3": 1},
                   "c": {"equipId": 20003, "item2": 10002, "num2": 1},
                   "d": {"equipId": 20004, "item1": 10001, "num1": 0}})";
    });
    // Until the loop gives the session a role, counts are 0 and the equipment list is empty.
    Game session;
    EXPECT_EQ(bag::getItemCount(10001), 0);
    EXPECT_TRUE(bag::getAllEquip().empty());

    // With 10 and 12 in the bag, 20001 can be made min(10 / 1, 12 / 4) = 3 times. A recipe without
    // item1, one that needs 0 of it and an unknown product all give 0.
    const struct {
        int product, first, second, count;
    } cases[] = {{20001, 10, 12, 3}, {20001, 10, 3, 0}, {20001, 2, 99, 2}, {20001, 0, 99, 0}, {20002, 9, 3, 3},
                 {20002, 5, 9, 2},   {20003, 9, 9, 0},  {20004, 9, 9, 0},  {20005, 9, 9, 0}};
    for (const auto& each : cases) {
        session.role = std::make_shared<Role>();
        for (const auto& [cfgId, amount] : {std::pair(10001, each.first), std::pair(10002, each.second)}) {
            Item& item = session.role->bag.items.emplace_back();
            item.cfgId = cfgId;
            item.amount = amount;
        }
        EXPECT_EQ(bag::getComposeCount(each.product), each.count)
            << each.product << " of " << each.first << " and " << each.second;
    }
}

}  // namespace
}  // namespace morvex
