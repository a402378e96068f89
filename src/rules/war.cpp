/*
 * Answers the territory war's questions from a fixed table of area levels and from the city row
 * passed in, and keeps no state. The currency of a county attack, and its price once somebody
 * holds the county, both rest on the first produce that is not war merit.
 */
#include "rules/war.h"

#include <algorithm>
#include <iterator>

#include "tables/config.h"
#include "tables/limits.h"

namespace rules {
namespace {

struct Area {
    int id;
    int level;
};
constexpr Area kAreas[] = {{2000, 35}, {2001, 60}, {2002, 20}, {2003, 55}, {2004, 45},
                           {2005, 20}, {2006, 35}, {2007, 45}, {2008, 55}};

constexpr int kCountyClass = 1;
constexpr int kStateCityClass = 3;
constexpr int kCapitalArea = 2001;
constexpr int kCapital = 200101;

}  // namespace

std::optional<int> areaLevelOf(int areaId) {
    const auto found = std::ranges::find(kAreas, areaId, &Area::id);
    if (found == std::end(kAreas)) return std::nullopt;
    return found->level;
}

bool isCounty(const tables::CityRow& city) {
    return city.cityClass == kCountyClass;
}

int declarationCost(const tables::CityRow& city) {
    // State cities are priced before the area is looked at, so the capital costs 1600 and not the
    // 1000 of its area.
    if (city.cityClass == kStateCityClass) return city.id == kCapital ? 1600 : 800;
    return city.areaId == kCapitalArea ? 1000 : 500;
}

const tables::Award* firstProduceOf(const tables::CityRow& county) {
    const auto found =
        std::ranges::find_if(county.adware, [](const tables::Award& entry) { return entry.id != tables::kWarMerit; });
    // The pointer leads into the county's own list, so it is good only as long as that row.
    return found == county.adware.end() ? nullptr : &*found;
}

int attackCurrencyOf(const tables::CityRow& county) {
    const tables::Award* produce = firstProduceOf(county);
    return produce && produce->id == tables::kIngots ? tables::kIngots : tables::kSilver;
}

double countyAttackCost(const tables::CityRow& county, std::optional<int> holdersEarnings) {
    if (!holdersEarnings) return tables::Config::getGangPersonalCityCost(county);
    const tables::Award* produce = firstProduceOf(county);
    // A held county that pays 10 of an item costs 0.3 * 10 * 4000 = 12000 silver; one that pays
    // 100 ingots costs 30 ingots.
    const bool isItem = produce && !tables::isCurrency(produce->id);
    // Items are reckoned in silver, as the unheld county's cost does.
    return tables::kCountyShareOfProduce * *holdersEarnings * (isItem ? tables::kItemWorthInSilver : 1);
}

}  // namespace rules
