#include "client/logic/gang/war/war_rules.h"

#include <cmath>

#include "client/text/formats.h"
#include "tables/config.h"

namespace morvex::war {
namespace {

constexpr Area kAreas[] = {
    {2000, 35, {765, 557.5}, 4, {685, 517.5}}, {2001, 60, {552.5, 365}, 5, {572.5, 350}},
    {2002, 20, {399, 541.5}, 2, {439, 521.5}}, {2003, 55, {672.5, 102.5}, 5, {672.5, 72.5}},
    {2004, 45, {727, 313.5}, 6, {777, 283.5}}, {2005, 20, {210.5, 406}, 1, {210.5, 386}},
    {2006, 35, {924, 470}, 7, {924, 430}},     {2007, 45, {953.5, 206.5}, 8, {953.5, 206.5}},
    {2008, 55, {390, 235.5}, 3, {390, 195.5}},
};

constexpr int kCapitalArea = 2001;
constexpr int kCapital = 200101;
constexpr int kStateCityClass = 3;
constexpr double kShareOfProduce = 0.3;
constexpr double kWorthOfAnItem = 4000;
constexpr double kBonusPerCity = 2.5;

bool isMerit(const tables::Award& entry) {
    return entry.id == tables::kWarMerit;
}

}  // namespace

const Area* findArea(int areaId) {
    const auto found = std::ranges::find(kAreas, areaId, &Area::id);
    return found == std::end(kAreas) ? nullptr : &*found;
}

bool isCounty(const tables::CityRow& city) {
    return city.cityClass == 1;
}

int declarationCost(const tables::CityRow& city) {
    if (city.cityClass == kStateCityClass) return city.id == kCapital ? 1600 : 800;
    return city.areaId == kCapitalArea ? 1000 : 500;
}

const tables::Award* firstProduceOf(const tables::CityRow& county) {
    const auto found = std::ranges::find_if(county.adware, [](const tables::Award& entry) { return !isMerit(entry); });
    return found == county.adware.end() ? nullptr : &*found;
}

const tables::Award* lastProduceOf(const tables::CityRow& county) {
    const auto found = std::ranges::find_if(county.adware.rbegin(), county.adware.rend(),
                                            [](const auto& entry) { return !isMerit(entry); });
    return found == county.adware.rend() ? nullptr : &*found;
}

int attackCurrencyOf(const tables::CityRow& county) {
    const tables::Award* produce = firstProduceOf(county);
    return produce && produce->id == tables::kIngots ? tables::kIngots : tables::kSilver;
}

double countyAttackCost(const tables::CityRow& county, std::optional<int> ownersEarnings) {
    if (!ownersEarnings) return tables::Config::getGangPersonalCityCost(county);
    const tables::Award* produce = firstProduceOf(county);
    const bool isItem = produce && !tables::isCurrency(produce->id);
    return kShareOfProduce * *ownersEarnings * (isItem ? kWorthOfAnItem : 1);
}

long long secondsOf(long long milliseconds) {
    return std::llround(milliseconds / 1000.0);
}

std::string bonusText(int cities) {
    return utils::numberText(cities * kBonusPerCity) + "%";
}

}  // namespace morvex::war
