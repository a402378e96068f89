/*
 * Fills the state of random events with what they offer: a general on sale, a cave's chests or a
 * bully. The sale is drawn from dice seeded with the event's id and can be worked out again at
 * will, while chests and bully use the caller's dice and exist just in the state they are written
 * to.
 */
#include "localserver/rules/event_offers.h"

#include "localserver/rules/holdings.h"
#include "rules/general_sale.h"

namespace localserver {
namespace {

// Picked evenly, so one star has four chances in nine, two stars three and three stars two.
constexpr std::array kSaleStars = {1, 1, 1, 1, 2, 2, 2, 3, 3};
// A chest holds one of these, its amount from the first to the second figure.
struct ChestPrize {
    int id, fewest, most;
};
constexpr ChestPrize kChestPrizes[] = {
    {tables::kSilver, 5000, 20000}, {tables::kIngots, 20, 80},    {tables::kWarMerit, 50, 200},
    {tables::kStamina, 10, 30},     {tables::kSweepTicket, 2, 5}, {10001, 3, 8},
};
// The bully's armies, one for every ten lord levels from 10 on.
constexpr int kFirstBullyArmy = 5000101;
constexpr int kBullyArmies = 7;

// Both ends are included: 20 to 50 draws from 31 values.
int between(Dice& dice, int low, int high) {
    return low + dice.below(high - low + 1);
}

}  // namespace

void makeSaleOffer(const tables::Config& cfg, EventState& state) {
    Dice dice(static_cast<std::uint32_t>(state.id()));
    std::vector<int> generals;
    for (const tables::GeneralRow& general : cfg.general) {
        if (!cfg.isGeneralInUnique(general.id)) generals.push_back(general.id);
    }
    // Sorting makes the pick depend on the set of ids and not on the table's order. The general
    // must be drawn before the star, or the same seed gives another offer.
    std::ranges::sort(generals);
    state.set_generalcfgid(dice.pick(generals));
    state.set_star(dice.pick(kSaleStars));
}

int saleGeneralOf(const tables::Config& cfg, const Lord& lord, int eventId) {
    const auto& states = lord.recruit().events();
    const auto found = std::ranges::find(states, eventId, &EventState::id);
    EventState offer;
    if (found != states.end()) offer = *found;
    // The id is set before the offer is made because it is the seed. The offer is a copy, so
    // nothing is stored.
    offer.set_id(eventId);
    if (!offer.has_generalcfgid()) makeSaleOffer(cfg, offer);
    return offer.generalcfgid();
}

// A sale of two stars raises an owned one-star general to two; if he already has two or more, it
// turns into souls for two stars.
void takeGeneralOnSale(const tables::Config& cfg, Lord& lord, int generalCfgId, int star) {
    auto& roster = *lord.mutable_role()->mutable_generalsdata();
    const auto owned = std::ranges::find(roster, generalCfgId, &protocol::GeneralData::cfgid);
    if (owned == roster.end()) {
        addUnit(cfg, lord, generalCfgId)->set_star(star);
    } else if (owned->star() < star) {
        owned->set_star(star);
    } else {
        grant(cfg, lord, {cfg.general.at(generalCfgId).upItem, rules::saleSouls(star)});
    }
}

int chestPrice(int status) {
    switch (status) {
        case 2: return 20;
        case 3: return 50;
        default: return 0;
    }
}

void fillCave(EventState& state, Dice& dice) {
    state.clear_chests();
    for (int chest = 0; chest < kCaveChests; ++chest) {
        const ChestPrize& prize = dice.pick(kChestPrizes);
        CaveChestState& made = *state.add_chests();
        made.set_cfgid(prize.id);
        made.set_amount(between(dice, prize.fewest, prize.most));
    }
}

void makeBully(const tables::Config& cfg, EventState& state, int lordLevel, Dice& dice) {
    // Level 35 gives 3 - 1 = 2, army 5000103; levels below 20 get the first army, from 80 on the
    // last.
    const int army = kFirstBullyArmy + std::clamp(lordLevel / 10 - 1, 0, kBullyArmies - 1);
    state.set_armyid(cfg.army.find(army) ? army : kFirstBullyArmy);
    state.set_rewardamount(between(dice, 20, 50));
}

}  // namespace localserver
