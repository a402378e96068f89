/*
 * Runs one spin of the turntable and lists the lords by points. `spinTurntable` takes the price,
 * raises the shared jackpot, draws a slot by weight and lets `drawPrize` turn the slot's text into
 * a concrete prize before granting it. An id of 0 in the `Spin` is the sign for the jackpot; an id
 * from the general table makes the count mean stars.
 */
#include "localserver/rules/turntable.h"

#include <numeric>
#include <ranges>

#include "localserver/rules/holdings.h"
#include "localserver/world/society.h"
#include "rules/generals.h"
#include "tables/ids.h"
#include "tables/lists.h"

namespace localserver {
namespace {

using tables::kRandomBlueEquipment;
using tables::kRandomGeneral;
using tables::kRandomSkillBook;
using tables::kRandomSoul;
constexpr int kBlue = 3;
constexpr int kSoulsWon = 5;
constexpr std::array kSkillBooks = {10021, 10022};

/// Out of 1000 spins, how often each slot comes up.
constexpr std::array<int, kTurntableSlots> kWeights = {5, 120, 60, 140, 25, 120, 60, 120, 90, 30, 110, 120};

// A slot has the same place here and in `kWeights`, so the two must be reordered together. The
// jackpot at place 0 comes up 5 times in 1000.
const std::array<const char*, kTurntableSlots> kSlots = {"0",    "2,50",  "1297", "1,20000", "1296",    "10023,5",
                                                         "1295", "3,200", "1294", "1005,2",  "10010,3", "5,30"};

// Takes the weights off the roll until it turns negative. A roll of 130 goes to 125, 5 and then
// -55, which is slot 2.
int drawSlot(Dice& dice) {
    int roll = dice.below(std::reduce(kWeights.begin(), kWeights.end()));
    for (int slot = 0; slot < kTurntableSlots; ++slot) {
        if ((roll -= kWeights[slot]) < 0) return slot;
    }
    return kTurntableSlots - 1;
}

// Unique generals are left out, so the random general and random soul prizes cannot yield one.
std::vector<int> candidateGenerals(const tables::Config& cfg) {
    std::vector<int> ids;
    for (const tables::GeneralRow& row : cfg.general)
        if (!cfg.isGeneralInUnique(row.id)) ids.push_back(row.id);
    return ids;
}

/// A general at `stars`: a new one, a star rise for one held at fewer, or fragments.
void grantGeneral(const tables::Config& cfg, Lord& lord, int cfgId, int stars) {
    auto& roster = *lord.mutable_role()->mutable_generalsdata();
    const auto held = std::ranges::find(roster, cfgId, &protocol::GeneralData::cfgid);
    if (held == roster.end()) {
        // `addUnit` may give back null, and then there is nobody to set stars on.
        if (protocol::GeneralData* general = addUnit(cfg, lord, cfgId)) general->set_star(stars);
    } else if (stars > held->star()) {
        held->set_star(stars);
    } else {
        // He is held at these stars or more, so the prize turns into his own fragments, counted by
        // the stars drawn.
        grant(cfg, lord, {cfg.general.at(cfgId).upItem, rules::soulsForHeldGeneral(stars)});
    }
}

Spin drawPrize(const tables::Config& cfg, int slot, Dice& dice) {
    const std::string_view text = kSlots[slot];
    Spin spin{.index = slot + 1};
    // `cfgId` stays 0, which is how `spinTurntable` knows the jackpot.
    if (text == "0") return spin;
    // The random slots hold a single number, so the second is read in the default case alone.
    const std::vector<int> numbers = tables::parseLists(text).value().front();
    switch (numbers.front()) {
        case kRandomSkillBook: spin.cfgId = dice.pick(kSkillBooks), spin.count = 1; break;
        case kRandomGeneral: {
            spin.cfgId = dice.pick(candidateGenerals(cfg));
            // The second chance applies to what the first leaves over: 5% for three stars, 30% of
            // the other 95%, or 28.5%, for two, and 66.5% for one.
            spin.count = dice.chance(0.05) ? 3 : dice.chance(0.3) ? 2 : 1;
            break;
        }
        case kRandomBlueEquipment: {
            std::vector<int> blue;
            for (const tables::EquipRow& piece : cfg.equip)
                if (piece.quality == kBlue) blue.push_back(piece.id);
            spin.cfgId = dice.pick(blue), spin.count = 1;
            break;
        }
        case kRandomSoul:
            // The prize is the fragment item of a general, not the general, so it is granted as a
            // plain item.
            spin.cfgId = cfg.general.at(dice.pick(candidateGenerals(cfg))).upItem, spin.count = kSoulsWon;
            break;
        // "2,50" becomes id 2 with count 50.
        default: spin.cfgId = numbers.at(0), spin.count = numbers.at(1);
    }
    return spin;
}

}  // namespace

const std::array<const char*, kTurntableSlots>& turntableSlots() {
    return kSlots;
}

Spin spinTurntable(const tables::Config& cfg, Lord& lord, ActivityWorld& pool, Dice& dice) {
    spend(lord, kSpinPrice);
    // A pool that has not been used yet starts at the base. The spin's own share is added before
    // the draw, so a win on the first spin pays 505.
    if (!pool.has_jackpot()) pool.set_jackpot(kJackpotBase);
    pool.set_jackpot(pool.jackpot() + kJackpotShare);
    grant(cfg, lord, {tables::kPoints, kPointsPerSpin});
    // The activity keeps its own count beside the points granted above; both grow by the same
    // amount.
    ActivityLord& share = *lord.mutable_activity();
    share.set_turntablepoints(share.turntablepoints() + kPointsPerSpin);

    const Spin spin = drawPrize(cfg, drawSlot(dice), dice);
    if (spin.cfgId == 0) {
        grant(cfg, lord, {tables::kIngots, pool.jackpot()});
        pool.set_jackpot(kJackpotBase);
    } else if (cfg.general.find(spin.cfgId)) {
        // For a general the count is his stars, not a number of copies.
        grantGeneral(cfg, lord, spin.cfgId, spin.count);
    } else {
        grant(cfg, lord, {spin.cfgId, spin.count});
    }
    return spin;
}

// `most` must not be negative: the cast would turn it into a huge limit.
std::vector<protocol::TurntableRankData> turntableRanking(const World& world, int most) {
    std::vector<protocol::TurntableRankData> rows;
    for (const Lord* lord : lordsByPoints(world, static_cast<std::size_t>(most))) {
        protocol::TurntableRankData& row = rows.emplace_back();
        row.set_name(lord->role().name());
        row.set_integral(lord->role().integral());
    }
    return rows;
}

}  // namespace localserver
