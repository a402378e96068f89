/*
 * Keeps the state of the cities: who holds them, who guards them, what they yield and how far a
 * siege has come. Holders and garrisons live in the world's society, income clocks and sieges in
 * its war part, and a lord's role carries his uncollected income and a copy of his posts.
 * `payIncome` turns elapsed time into income, and `takeCounty` restarts that clock for a new
 * holder. `cityInfoOf` gathers all of it into what one viewer sees, with the same helpers that set
 * pay and attack costs, so shown and charged figures agree.
 */
#include "localserver/rules/cities.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"

namespace localserver {
namespace {

using tables::CityRow;

/// A guild city pays its guild money and supplies once a day, the state city twice as much.
constexpr int kGuildMoneyPerPayout = 500;
constexpr int kGuildSuppliesPerPayout = 250;
constexpr Millis kHour = 60 * kMinute;
// A factor, not an addition: a cost of 200 becomes 250.
constexpr double kDetourSurcharge = 1.25;

// A county yields the one award in its list whose id equals its `type`. Null if there is none; the
// callers then treat it as yielding nothing.
const tables::Award* produceOf(const CityRow& county) {
    const auto found = std::ranges::find(county.adware, county.type, &tables::Award::id);
    return found == county.adware.end() ? nullptr : &*found;
}

// The row's `count` leaves one member out, so a count of 4 means 5. An army that the table lacks
// adds nobody.
int membersOfArmy(const tables::Config& cfg, int armyId) {
    const tables::ArmyRow* army = cfg.army.find(armyId);
    return army ? army->count + 1 : 0;
}

const CityIncome* findIncome(const World& world, int cityId) {
    const auto& incomes = world.war().incomes();
    const auto found = std::ranges::find(incomes, cityId, &CityIncome::cityid);
    return found == incomes.end() ? nullptr : &*found;
}

CityIncome& incomeOf(World& world, int cityId) {
    // The cast is sound because `world` itself is not const here; it only saves a second search
    // written for mutable access.
    if (const CityIncome* income = findIncome(world, cityId)) return const_cast<CityIncome&>(*income);
    CityIncome& income = *world.mutable_war()->add_incomes();
    income.set_cityid(cityId);
    return income;
}

/// The guild that levies the county's tax: the holder of its area's state city, unless the county's holder is one of
/// its members. 0 for none.
int taxingGuildOf(const World& world, const CityRow& county, int ownerId) {
    const Guild* guild = findGuild(world, ownerOf(world, stateCityOf(county.areaId)));
    const Lord* owner = findRole(world, ownerId);
    // A holder who is unknown or belongs to the levying guild pays no tax, so a guild never taxes
    // its own members.
    if (!guild || !owner || owner->role().gangid() == guild->id()) return 0;
    return guild->id();
}

// The pointers lead into the world's own garrisons, so they must not be kept across a change to
// them.
std::vector<const Garrison*> garrisonsOn(const World& world, int cityId, int buildingId) {
    std::vector<const Garrison*> found;
    if (const CityHold* hold = findHold(world, cityId)) {
        for (const Garrison& garrison : hold->garrisons()) {
            if (garrison.buildingid() == buildingId) found.push_back(&garrison);
        }
    }
    return found;
}

}  // namespace

int localDayOf(Millis now, Millis utcOffset) {
    // The offset goes in before the division, so the day turns at local midnight: at UTC+8 that is
    // 16:00 UTC.
    return static_cast<int>((now + utcOffset) / kDay);
}

bool isWarHour(Millis now, Millis utcOffset) {
    const Millis hour = (now + utcOffset) % kDay / kHour;
    // The first hour is included and the last is not. The hour is local: 13:30 UTC at UTC+8 counts
    // as 21.
    return hour >= kFirstWarHour && hour < kLastWarHour;
}

int secondsToPayday(Millis now, Millis utcOffset) {
    const Millis left = kDay - (now + utcOffset) % kDay;
    // Rounds up, so that the countdown does not reach 0 before the day ends: 1 ms left shows as 1.
    // Exactly at midnight it is a whole day, 86400.
    return static_cast<int>((left + kSecond - 1) / kSecond);
}

// Turns an unknown city id from a request into a refusal. The reference is to the table's own row.
const CityRow& cityRowOf(const tables::Config& cfg, int cityId) {
    const CityRow* row = cfg.city.find(cityId);
    require(row, "REQUEST_PARAM_INVALID");
    return *row;
}

int buildingsOf(const CityRow& city) {
    return isCounty(city) ? 2 : kCityBuildings;
}

int stateCityOf(int areaId) {
    // Area 3 has its state city at 301, so city ids in the tables must follow this pattern.
    return areaId * 100 + 1;
}

// 0 means that nobody holds it. For a county the owner is a lord's id, for other cities a guild's.
int ownerOf(const World& world, int cityId) {
    const CityHold* hold = findHold(world, cityId);
    return hold ? hold->ownerid() : 0;
}

// Returns a sorted copy of the ids, so callers can change the world while they walk it, as
// `payIncome` does.
std::vector<int> countiesOf(const tables::Config& cfg, const World& world, int lordId) {
    std::vector<int> held;
    for (const CityHold& hold : world.society().cities()) {
        const CityRow* row = cfg.city.find(hold.cityid());
        if (row && isCounty(*row) && hold.ownerid() == lordId) held.push_back(hold.cityid());
    }
    std::ranges::sort(held);
    return held;
}

int countyCapOf(const tables::Config& cfg, const Lord& lord) {
    // A lord whose token gives no post is treated as holding post 1, so the row lookup has a valid
    // key.
    const int post = std::max(1, cfg.getPost(lord.role().token()));
    return cfg.positions.at(post).city;
}

// The bonus is in percent and depends on how many counties he holds, so winning or losing one
// changes the yield of all the others.
double bonusOf(const tables::Config& cfg, const World& world, int lordId) {
    return kBonusPerCity * std::ssize(countiesOf(cfg, world, lordId));
}

double taxOf(const tables::Config&, const World& world, const CityRow& county, int ownerId) {
    return taxingGuildOf(world, county, ownerId) ? kStateTax : 0;
}

int earningsOf(const tables::Config& cfg, const World& world, const CityRow& county, int ownerId) {
    const tables::Award* produce = produceOf(county);
    if (!produce) return 0;
    // Bonus and tax are both percentages of the base yield and are added up, not applied in turn:
    // 500 with a bonus of 10 and a tax of 20 gives 90 percent, 450.
    const double share = 100 + bonusOf(cfg, world, ownerId) - taxOf(cfg, world, county, ownerId);
    return static_cast<int>(std::lround(produce->amount * share / 100));
}

// Restarting the clock drops the time that was not yet counted. If the former holder is to have
// his finished periods, `payIncome` must run for him before this.
void takeCounty(World& world, int cityId, int lordId, Millis now) {
    CityHold& hold = holdOf(world, cityId);
    hold.set_ownerid(lordId);
    hold.clear_garrisons();
    incomeOf(world, cityId).set_countedto(now);
}

void payIncome(const tables::Config& cfg, World& world, Lord& lord, Millis now) {
    const int lordId = lord.role().roleid();
    for (const int cityId : countiesOf(cfg, world, lordId)) {
        CityIncome& income = incomeOf(world, cityId);
        // A county that came with the world pays from the first time it is counted.
        if (!income.has_countedto()) income.set_countedto(now);
        // Only whole periods pay. After two and a half, two are paid here.
        const Millis periods = (now - income.countedto()) / kPayoutPeriod;
        if (periods <= 0) continue;
        // Moves on by the periods paid and not to `now`, so the half period left over counts
        // toward the next payment. It also keeps a second call at the same time from paying twice.
        income.set_countedto(income.countedto() + periods * kPayoutPeriod);
        const CityRow& county = cfg.city.at(cityId);
        const tables::Award* produce = produceOf(county);
        if (!produce) continue;
        // Each period is rounded before it is multiplied, so the total is a multiple of the
        // earnings shown in the city view. All periods are paid at the present bonus and tax, even
        // if these changed meanwhile.
        const int amount = static_cast<int>(periods) * earningsOf(cfg, world, county, lordId);
        if (Guild* levier = findGuild(world, taxingGuildOf(world, county, lordId))) {
            // The levy is taken from the base yield without the holder's bonus, as in
            // `earningsOf`. It is rounded once over all periods.
            const double tax = produce->amount * kStateTax / 100;
            addStock(*levier, static_cast<int>(std::lround(periods * tax)), 0, 0, 0);
        }
        protocol::RoleData& role = *lord.mutable_role();
        // Income piles up in separate fields of the role, one for each kind, and is not added to
        // his holdings here. A yield that is neither ingots nor experience goes to the silver
        // field.
        switch (produce->id) {
            case tables::kIngots: role.set_areacitygold(role.areacitygold() + amount); break;
            case tables::kExperience: role.set_areacityexp(role.areacityexp() + amount); break;
            default: role.set_areacitysilver(role.areacitysilver() + amount); break;
        }
    }
}

// Tells whether an attack on this county costs the surcharge. In each area the county with the
// lowest id of a given `hierarchy` is the way in and is free of it. For the others, holding a
// county of the same `hierarchy` lifts it.
bool needsDetour(const tables::Config& cfg, const World& world, const CityRow& county, int lordId) {
    int gate = 0;
    for (const auto& [id, city] : *cfg.getGangCitys(county.areaId)) {
        if (isCounty(*city) && city->hierarchy == county.hierarchy && (gate == 0 || id < gate)) gate = id;
    }
    if (county.id == gate) return false;
    return std::ranges::none_of(countiesOf(cfg, world, lordId),
                                [&](int held) { return cfg.city.at(held).hierarchy == county.hierarchy; });
}

tables::Award attackCostOf(const tables::Config& cfg, const World& world, const CityRow& county, int lordId) {
    const int owner = ownerOf(world, county.id);
    // An unheld county passes no earnings, which lets the cost rule tell "nobody holds it" from
    // "its holder earns 0".
    const std::optional<int> earnings =
        owner != 0 ? std::optional(earningsOf(cfg, world, county, owner)) : std::nullopt;
    double cost = rules::countyAttackCost(county, earnings);
    // The surcharge is applied before rounding, so only the final cost is rounded.
    if (needsDetour(cfg, world, county, lordId)) cost *= kDetourSurcharge;
    return {rules::attackCurrencyOf(county), static_cast<int>(std::lround(cost))};
}

// Leaves out garrisons whose lord is not found or whose units give an empty line-up. There can
// thus be fewer texts than garrisons, and `defenderGroupsOf` counts the texts.
std::vector<std::string> garrisonTextsOf(const tables::Config& cfg, const World& world, int cityId, int buildingId) {
    std::vector<std::string> texts;
    for (const Garrison* garrison : garrisonsOn(world, cityId, buildingId)) {
        const Lord* lord = findRole(world, garrison->roleid());
        if (!lord) continue;
        const std::vector<int> ids(garrison->unitids().begin(), garrison->unitids().end());
        const LineUp members = storedLineUp(cfg, *lord, ids);
        if (!members.empty()) texts.push_back(teamCardText(*lord, members));
    }
    return texts;
}

// Counts units, not groups. A held city is defended by what its garrisons list; one without a
// holder by the armies of its table row, over all buildings.
int garrisonCount(const tables::Config& cfg, const World& world, const CityRow& city) {
    int count = 0;
    if (ownerOf(world, city.id) != 0) {
        if (const CityHold* hold = findHold(world, city.id)) {
            for (const Garrison& garrison : hold->garrisons()) count += garrison.unitids_size();
        }
        return count;
    }
    for (const std::vector<int>& armies : city.battleList) {
        for (const int armyId : armies) count += membersOfArmy(cfg, armyId);
    }
    return count;
}

int defenderGroupsOf(const tables::Config& cfg, const World& world, const CityRow& city, int buildingId) {
    // Buildings count from 1. The unsigned type turns an id of 0 into a huge place, which the size
    // check below then rejects.
    const size_t place = static_cast<size_t>(buildingId - 1);
    if (ownerOf(world, city.id) != 0) return 1 + std::ssize(garrisonTextsOf(cfg, world, city.id, buildingId));
    // One group is always added to those listed: a building with three armies has 4 groups, and
    // one that the row does not list still has 1.
    return 1 + (place < city.battleList.size() ? std::ssize(city.battleList[place]) : 0);
}

// A siege belongs to a city and a guild together, so several guilds can each have their own
// progress against one city.
const Siege* findSiege(const World& world, int cityId, int guildId) {
    const auto& sieges = world.war().sieges();
    const auto found = std::ranges::find_if(
        sieges, [&](const Siege& siege) { return siege.cityid() == cityId && siege.guildid() == guildId; });
    return found == sieges.end() ? nullptr : &*found;
}

Siege& siegeOf(World& world, int cityId, int guildId) {
    if (const Siege* siege = findSiege(world, cityId, guildId)) return const_cast<Siege&>(*siege);
    Siege& siege = *world.mutable_war()->add_sieges();
    siege.set_cityid(cityId);
    siege.set_guildid(guildId);
    // One counter of beaten groups for each building, all from 0, so that a building's id less 1
    // can index them.
    siege.mutable_beaten()->Resize(kCityBuildings, 0);
    return siege;
}

double strengthOf(const tables::Config& cfg, const World& world, const Lord& viewer, const CityRow& city,
                  int buildingId) {
    // A county's state is seen through the viewer's own fight: a building falls to 0 once no foe
    // of that fight is left in it. Other lords still see it at full strength.
    if (isCounty(city)) {
        const CityFight* fight = viewer.war().has_fight() ? &viewer.war().fight() : nullptr;
        const bool isStormed =
            fight && fight->cityid() == city.id &&
            std::ranges::none_of(fight->foes(), [&](const Foe& foe) { return foe.building() == buildingId; });
        return isStormed ? 0 : 1;
    }
    const CityHold* hold = findHold(world, city.id);
    // Only the progress of the present challenger counts; a siege by another guild does not show.
    const Siege* siege = hold ? findSiege(world, city.id, hold->challengerid()) : nullptr;
    // Without a siege, or without a counter for this building, it stands at full strength.
    if (!siege || buildingId > siege->beaten_size()) return 1;
    return strengthLeft(siege->beaten(buildingId - 1), defenderGroupsOf(cfg, world, city, buildingId));
}

double strengthLeft(int beaten, int groups) {
    // With 1 of 4 groups beaten 0.75 is left. Groups can shrink during a siege when garrisons
    // leave, so the result is held at 0. No groups at all count as full strength.
    return groups > 0 ? std::max(0.0, 1 - static_cast<double>(beaten) / groups) : 1;
}

int guildFundsOf(const CityRow& city) {
    // `cityClass` 2 yields 500 and 3 yields 1000. Counties pay their lord through `payIncome` and
    // give the guild nothing here.
    return isCounty(city) ? 0 : kGuildMoneyPerPayout * (city.cityClass - 1);
}

int guildSuppliesOf(const CityRow& city) {
    return isCounty(city) ? 0 : kGuildSuppliesPerPayout * (city.cityClass - 1);
}

// The answer depends on the viewer: whether he may attack, whether he pays the surcharge, his
// paused battle and the strength of a county's buildings. It changes nothing in the world.
protocol::CityInfo cityInfoOf(const tables::Config& cfg, const World& world, const Lord& viewer, const CityRow& city,
                              Millis now, Millis utcOffset) {
    protocol::CityInfo info;
    info.set_cityid(city.id);
    const CityHold* hold = findHold(world, city.id);
    const int ownerId = hold ? hold->ownerid() : 0;
    info.set_ownerid(ownerId);
    info.set_ownername("");
    const int viewerId = viewer.role().roleid();
    if (isCounty(city)) {
        if (const Lord* owner = ownerId ? findRole(world, ownerId) : nullptr) {
            info.set_ownername(owner->role().name());
            info.mutable_master()->set_level(owner->role().level());
            if (const Guild* guild = findGuild(world, owner->role().gangid()))
                info.mutable_gang()->set_name(guild->name());
            info.set_earnings(earningsOf(cfg, world, city, ownerId));
            info.set_bonus(bonusOf(cfg, world, ownerId));
            const CityIncome* income = findIncome(world, city.id);
            // A county whose clock has not started shows a full period, which is what `payIncome`
            // would give it when it starts the clock.
            const Millis from = income && income->has_countedto() ? income->countedto() : now;
            info.set_earnlefttime(static_cast<int>((from + kPayoutPeriod - now + kSecond - 1) / kSecond));
        } else if (const tables::Award* produce = produceOf(city)) {
            // Without a known owner the base yield is shown, free of bonus and tax.
            info.set_earnings(produce->amount);
        }
        info.set_tax(ownerId ? taxOf(cfg, world, city, ownerId) : 0);
        const bool isOpen = viewer.role().level() >= areaLevelOf(city.areaId).value_or(0);
        // He must have the level for the area, not hold the county himself and have attacks left
        // today. An area without a level of its own is open to all.
        info.set_canattack(isOpen && ownerId != viewerId && viewer.role().gangcitybattlecount() < kDailyCountyAttacks);
        info.set_attackhelpernum(needsDetour(cfg, world, city, viewerId) ? 1 : 0);
    } else {
        if (const Guild* guild = ownerId ? findGuild(world, ownerId) : nullptr) {
            info.set_ownername(guild->name());
            info.mutable_gang()->set_name(guild->name());
        }
        info.set_earnings(guildFundsOf(city));
        info.set_earngangsupplies(guildSuppliesOf(city));
        info.set_earnlefttime(secondsToPayday(now, utcOffset));
    }
    const Guild* challenger = hold ? findGuild(world, hold->challengerid()) : nullptr;
    info.set_challengeid(challenger ? challenger->id() : 0);
    info.set_challengename(challenger ? challenger->name() : "");
    info.set_challengelefttime(challenger ? std::max<Millis>(0, hold->challengeendsat() - now) : 0);
    const CityFight* fight = viewer.war().has_fight() ? &viewer.war().fight() : nullptr;
    // A paused battle is reported only for guild cities. For a county the id stays 0, even while
    // the viewer has a fight there.
    const bool isPaused = fight && fight->cityid() == city.id && !isCounty(city);
    info.set_pausebattleid(isPaused ? fight->battleid() : 0);

    for (int id = 1; id <= buildingsOf(city); ++id) {
        protocol::CityBuildingData& building = *info.add_buildingdata();
        building.set_id(id);
        building.set_percent(strengthOf(cfg, world, viewer, city, id));
        for (const std::string& text : garrisonTextsOf(cfg, world, city.id, id)) building.add_formation(text);
    }
    return info;
}

// Takes a unit out of every garrison its lord has, in whatever city. This changes only the world's
// side; the lists of posts in his role are written by `rebuildDefenders`.
void dropFromGarrisons(World& world, int lordId, int unitId) {
    for (CityHold& hold : *world.mutable_society()->mutable_cities()) {
        auto& garrisons = *hold.mutable_garrisons();
        // Runs backward, since erasing a garrison shifts those behind it and a forward loop would
        // step over one.
        for (int i = garrisons.size() - 1; i >= 0; --i) {
            Garrison& garrison = *garrisons.Mutable(i);
            if (garrison.roleid() != lordId) continue;
            auto& ids = *garrison.mutable_unitids();
            ids.erase(std::remove(ids.begin(), ids.end(), unitId), ids.end());
            // A garrison without units is removed, so that no empty group stays behind in the
            // building.
            if (ids.empty()) garrisons.erase(garrisons.begin() + i);
        }
    }
}

// Units and cities are two parallel lists: the unit at place i stands in the city at place i. Both
// must lose the same place, or every later unit would be assigned to the wrong city.
void dropPostsIn(protocol::RoleData& role, int cityId, bool county) {
    auto& defenders = county ? *role.mutable_gangpersonaldefenders() : *role.mutable_gangpublicdefenders();
    auto& cities = county ? *role.mutable_gangpersonaldefendercity() : *role.mutable_gangpublicdefendercity();
    // The shorter list sets the limit, so that a save with lists of unequal length is not read
    // past its end.
    for (int i = std::min(defenders.size(), cities.size()) - 1; i >= 0; --i) {
        if (cities.Get(i) != cityId) continue;
        defenders.erase(defenders.begin() + i);
        cities.erase(cities.begin() + i);
    }
}

// Copies his posts in one city from the world's garrisons into his role. The old entries go first,
// so calling it again adds no duplicates. Call it after a change to the garrisons.
void rebuildDefenders(const tables::Config& cfg, World& world, Lord& lord, int cityId) {
    protocol::RoleData& role = *lord.mutable_role();
    const bool isCountyCity = isCounty(cfg.city.at(cityId));
    dropPostsIn(role, cityId, isCountyCity);
    auto& defenders = isCountyCity ? *role.mutable_gangpersonaldefenders() : *role.mutable_gangpublicdefenders();
    auto& cities = isCountyCity ? *role.mutable_gangpersonaldefendercity() : *role.mutable_gangpublicdefendercity();
    const CityHold* hold = findHold(world, cityId);
    // With no hold there are no garrisons either, and dropping the old entries was all there was
    // to do.
    if (!hold) return;
    for (const Garrison& garrison : hold->garrisons()) {
        if (garrison.roleid() != role.roleid()) continue;
        for (const int unitId : garrison.unitids()) {
            defenders.Add(unitId);
            cities.Add(cityId);
        }
    }
}

// Reads the unit ids from a formation text and refuses the whole text at the first bad entry,
// unlike `ownTeamOf`, which skips it. Only the form is checked: whether the lord owns the units,
// or names one twice, is left to the caller.
std::vector<int> pickedIdsOf(const std::string& formation) {
    const nlohmann::json team = nlohmann::json::parse(formation, nullptr, false);
    // Text that is not JSON parses to a discarded value, which is no array, and so is refused here
    // too. An empty array passes and gives no ids.
    require(team.is_array() && team.size() <= kTeamSize, "REQUEST_PARAM_INVALID");
    std::vector<int> ids;
    for (const nlohmann::json& entry : team) {
        require(entry.is_object(), "REQUEST_PARAM_INVALID");
        const auto value = entry.find("value");
        require(value != entry.end() && value->is_number_integer() && value->get<int>() > 0, "REQUEST_PARAM_INVALID");
        ids.push_back(value->get<int>());
    }
    return ids;
}

}  // namespace localserver
