/*
 * Fills a lord's recruit platform from the table and rolls how a hand ends and what a win gives.
 * Only drawPlatform writes to the save: it replaces the platform and sets hasdrawnbefore. The
 * other functions just return their result to the caller.
 */
#include "localserver/rules/platform.h"

#include <algorithm>

namespace localserver {
namespace {

// The entries on which the tutorial has the player tap.
constexpr std::array kTutorialEntries = {11, 21};

constexpr double kDrawChance = 0.25;
constexpr double kWinChance = 0.4;
constexpr double kGeneralChance = 0.2;
constexpr int kFewestSouls = 3;
constexpr int kMostSouls = 6;

}  // namespace

void drawPlatform(const tables::Config& cfg, RecruitLord& share, Dice& dice) {
    std::vector<int> pool;
    for (const tables::DianJiangTaiRow& row : cfg.dianJiangTai) {
        if (!cfg.isGeneralInUnique(row.generalId) && cfg.general.find(row.generalId)) pool.push_back(row.id);
    }
    // Sorted, so that the order of the table's rows has no influence on which entry a roll picks.
    std::ranges::sort(pool);
    std::vector<int> chosen;
    if (!share.hasdrawnbefore()) {
        for (const int entry : kTutorialEntries) {
            if (std::ranges::count(pool, entry)) chosen.push_back(entry);
        }
        share.set_hasdrawnbefore(true);
    }
    // Keeps a tutorial entry from being drawn a second time.
    std::erase_if(pool, [&](int entry) { return std::ranges::count(chosen, entry) > 0; });
    // Fewer slots are filled when the pool runs out.
    while (std::ssize(chosen) < kPlatformSlots && !pool.empty()) {
        const auto taken = pool.begin() + dice.below(std::ssize(pool));
        chosen.push_back(*taken);
        pool.erase(taken);
    }
    share.clear_platform();
    for (const int entry : chosen) share.add_platform(entry);
}

HandResult playHand(Dice& dice) {
    // Below 0.25 is a draw, from there up to 0.65 a win, and the rest a loss.
    const double roll = dice.uniform();
    if (roll < kDrawChance) return HandResult::kDraw;
    return roll < kDrawChance + kWinChance ? HandResult::kWin : HandResult::kLose;
}

bool isPlayedAgain(HandResult result, bool hasWonBefore) {
    return result == HandResult::kDraw || (result == HandResult::kLose && !hasWonBefore);
}

tables::Award winningsOf(const tables::GeneralRow& general, bool owned, Dice& dice) {
    if (!owned && dice.chance(kGeneralChance)) return {general.id, 1};
    // 3 plus a roll below 4, so three to six souls.
    return {general.upItem, kFewestSouls + dice.below(kMostSouls - kFewestSouls + 1)};
}

}  // namespace localserver
