/*
 * Serves the war screens from a fixed table of areas and from a county's produce list; both
 * lookups hand back pointers into those tables, with null for no match.
 */
#include "client/logic/gang/war/war_rules.h"

#include <cmath>

#include "client/text/formats.h"
#include "tables/config.h"

namespace morvex::war {
namespace {

constexpr Area kAreas[] = {
    {2000, {765, 557.5}, 4, {685, 517.5}}, {2001, {552.5, 365}, 5, {572.5, 350}},
    {2002, {399, 541.5}, 2, {439, 521.5}}, {2003, {672.5, 102.5}, 5, {672.5, 72.5}},
    {2004, {727, 313.5}, 6, {777, 283.5}}, {2005, {210.5, 406}, 1, {210.5, 386}},
    {2006, {924, 470}, 7, {924, 430}},     {2007, {953.5, 206.5}, 8, {953.5, 206.5}},
    {2008, {390, 235.5}, 3, {390, 195.5}},
};

bool isMerit(const tables::Award& entry) {
    return entry.id == tables::kWarMerit;
}

}  // namespace

const Area* findArea(int areaId) {
    const auto found = std::ranges::find(kAreas, areaId, &Area::id);
    return found == std::end(kAreas) ? nullptr : &*found;
}

// The search runs from the back, so the entries A, B, merit give B, while an empty list or one of
// merit alone gives null.
const tables::Award* lastProduceOf(const tables::CityRow& county) {
    const auto found = std::ranges::find_if(county.adware.rbegin(), county.adware.rend(),
                                            [](const auto& entry) { return !isMerit(entry); });
    return found == county.adware.rend() ? nullptr : &*found;
}

// 1499 gives 1 and 1500 gives 2. Dividing by 1000.0 rather than 1000 keeps the fraction that the
// rounding needs.
long long secondsOf(long long milliseconds) {
    return std::llround(milliseconds / 1000.0);
}

std::string bonusText(int cities) {
    return utils::numberText(cities * rules::kBonusPerCity) + "%";
}

}  // namespace morvex::war
