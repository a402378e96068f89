/*
 * Checks the prices of war on cities built in memory by a small helper, so that no table has to be
 * loaded and each row states just the fields that its rule needs.
 */
#include <gtest/gtest.h>

#include "rules/war.h"
#include "tables/config.h"

namespace rules {
namespace {

// Fields not set here keep the row's defaults.
tables::CityRow cityOf(int id, int areaId, int cityClass, std::vector<tables::Award> produce = {}, int type = 0) {
    tables::CityRow city;
    city.id = id;
    city.areaId = areaId;
    city.cityClass = cityClass;
    city.adware = std::move(produce);
    city.type = type;
    return city;
}

TEST(SharedWarRules, AreasOpenAtTheirLevelsAndDeclaringWarCostsMoreOnAStateCityAndInTheCapitalsArea) {
    EXPECT_EQ(areaLevelOf(2001), 60);
    EXPECT_EQ(areaLevelOf(2005), 20);
    // An unknown area yields an empty optional, not level 0.
    EXPECT_EQ(areaLevelOf(1999), std::nullopt);
    struct Case {
        int id, areaId, cityClass, cost;
    };
    // Class 3 costs 1.6 times class 2, and area 2001 twice as much as area 2000: 800 becomes 1600,
    // and 500 becomes 1000.
    for (const Case& row : {Case{200101, 2001, 3, 1600}, Case{200001, 2000, 3, 800}, Case{200102, 2001, 2, 1000},
                            Case{200002, 2000, 2, 500}}) {
        EXPECT_EQ(declarationCost(cityOf(row.id, row.areaId, row.cityClass)), row.cost) << row.id;
    }
    EXPECT_TRUE(isCounty(cityOf(200011, 2000, 1)));
    EXPECT_FALSE(isCounty(cityOf(200002, 2000, 2)));
}

// Unheld, a county costs a share of its configured produce; held, the same share of what it pays its holder, an item
// reckoned in silver. War merit never decides the currency.
TEST(SharedWarRules, AnAttackOnACountyCostsAShareOfItsProduceOrOfItsHoldersEarnings) {
    // War merit stands first in the list on purpose: the lookup must pass over it to the ingots,
    // and finds nothing when merit is all there is.
    const tables::CityRow ingots = cityOf(200011, 2000, 1, {{tables::kWarMerit, 50}, {tables::kIngots, 10}}, 2);
    const tables::CityRow silver = cityOf(200012, 2000, 1, {{tables::kSilver, 1000}}, 1);
    const tables::CityRow props = cityOf(200013, 2000, 1, {{10001, 2}}, 10001);
    EXPECT_EQ(attackCurrencyOf(ingots), tables::kIngots);
    EXPECT_EQ(attackCurrencyOf(silver), tables::kSilver);
    EXPECT_EQ(attackCurrencyOf(props), tables::kSilver);
    EXPECT_EQ(firstProduceOf(ingots)->id, tables::kIngots);
    EXPECT_EQ(firstProduceOf(cityOf(200014, 2000, 1, {{tables::kWarMerit, 50}})), nullptr);
    // The share is three tenths: 10 ingots give 3. Each item counts as 4000 silver, so 2 items
    // give 2400 and 3 give 3600. When held, the second argument replaces the configured amount.
    EXPECT_DOUBLE_EQ(countyAttackCost(ingots, std::nullopt), 3);
    EXPECT_DOUBLE_EQ(countyAttackCost(silver, std::nullopt), 300);
    EXPECT_DOUBLE_EQ(countyAttackCost(props, std::nullopt), 2400);
    EXPECT_DOUBLE_EQ(countyAttackCost(ingots, 40), 12);
    EXPECT_DOUBLE_EQ(countyAttackCost(silver, 1100), 330);
    EXPECT_DOUBLE_EQ(countyAttackCost(props, 3), 3600);
}

}  // namespace
}  // namespace rules
