#include "localserver/rules/cities.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"

namespace localserver {
namespace {

using tables::CityRow;

struct Area {
    int id;
    int level;
};

constexpr Area kAreas[] = {{2000, 35}, {2001, 60}, {2002, 20}, {2003, 55}, {2004, 45},
                           {2005, 20}, {2006, 35}, {2007, 45}, {2008, 55}};

/// A guild city pays its guild money and supplies, the state city twice as much.
constexpr int kGuildMoneyPerPayout = 200;
constexpr int kGuildSuppliesPerPayout = 100;
constexpr double kDetourSurcharge = 1.25;

int buildingsOf(const CityRow& city) {
    return city.cityClass == kCountyClass ? 2 : 4;
}

const tables::Award* produceOf(const CityRow& county) {
    const auto found = std::ranges::find(county.adware, county.type, &tables::Award::id);
    return found == county.adware.end() ? nullptr : &*found;
}

int membersOfArmy(const tables::Config& cfg, int armyId) {
    const tables::ArmyRow* army = cfg.army.find(armyId);
    return army ? army->count + 1 : 0;
}

/// Who stands in the city's buildings now.
int garrisonedOf(const tables::Config& cfg, const CityRow& city, const CityState* state) {
    int count = 0;
    if (state && state->ownerid() != 0) {
        for (const BuildingState& building : state->buildings()) {
            for (const std::string& team : building.formation()) count += std::ssize(membersOf(team));
        }
        return count;
    }
    for (const std::vector<int>& armies : city.battleList) {
        for (const int armyId : armies) count += membersOfArmy(cfg, armyId);
    }
    return count;
}

}  // namespace

std::optional<int> areaLevelOf(int areaId) {
    const auto found = std::ranges::find(kAreas, areaId, &Area::id);
    if (found == std::end(kAreas)) return std::nullopt;
    return found->level;
}

const CityRow& cityRowOf(const tables::Config& cfg, int cityId) {
    const CityRow* row = cfg.city.find(cityId);
    require(row, "REQUEST_PARAM_INVALID");
    return *row;
}

const CityState* findCity(const World& world, int cityId) {
    const auto& cities = world.war().cities();
    const auto found = std::ranges::find(cities, cityId, &CityState::cityid);
    return found == cities.end() ? nullptr : &*found;
}

CityState& cityStateOf(World& world, int cityId) {
    auto& cities = *world.mutable_war()->mutable_cities();
    const auto found = std::ranges::find(cities, cityId, &CityState::cityid);
    if (found != cities.end()) return *found;
    CityState& state = *cities.Add();
    state.set_cityid(cityId);
    return state;
}

std::vector<int> countiesOf(const tables::Config& cfg, const World& world, int lordId) {
    std::vector<int> held;
    for (const CityState& state : world.war().cities()) {
        const CityRow* row = cfg.city.find(state.cityid());
        if (row && row->cityClass == kCountyClass && state.ownerid() == lordId) held.push_back(state.cityid());
    }
    std::ranges::sort(held);
    return held;
}

int countyCapOf(const tables::Config& cfg, const Lord& lord) {
    const int post = std::max(1, cfg.getPost(lord.role().token()));
    return cfg.positions.at(post).city;
}

double bonusOf(const tables::Config& cfg, const World& world, int lordId) {
    return kBonusPerCity * std::ssize(countiesOf(cfg, world, lordId));
}

int earningsOf(const tables::Config& cfg, const World& world, const CityRow& county, int ownerId) {
    const tables::Award* produce = produceOf(county);
    if (!produce) return 0;
    const double bonus = bonusOf(cfg, world, ownerId);
    return static_cast<int>(std::lround(produce->amount * (100 + bonus) / 100));
}

void payIncome(const tables::Config& cfg, World& world, Lord& lord, Millis now) {
    const int lordId = lord.role().roleid();
    for (const int cityId : countiesOf(cfg, world, lordId)) {
        CityState& state = cityStateOf(world, cityId);
        const Millis periods = (now - state.countedto()) / kPayoutPeriod;
        if (periods <= 0) continue;
        state.set_countedto(state.countedto() + periods * kPayoutPeriod);
        const CityRow& county = cfg.city.at(cityId);
        const tables::Award* produce = produceOf(county);
        if (!produce) continue;
        const int amount = static_cast<int>(periods) * earningsOf(cfg, world, county, lordId);
        protocol::RoleData& role = *lord.mutable_role();
        switch (produce->id) {
            case tables::kIngots: role.set_areacitygold(role.areacitygold() + amount); break;
            case tables::kExperience: role.set_areacityexp(role.areacityexp() + amount); break;
            default: role.set_areacitysilver(role.areacitysilver() + amount); break;
        }
    }
}

bool needsDetour(const tables::Config& cfg, const World& world, const CityRow& county, int lordId) {
    int gate = 0;
    for (const auto& [id, city] : *cfg.getGangCitys(county.areaId)) {
        if (city->cityClass == kCountyClass && city->hierarchy == county.hierarchy && (gate == 0 || id < gate))
            gate = id;
    }
    if (county.id == gate) return false;
    return std::ranges::none_of(countiesOf(cfg, world, lordId),
                                [&](int held) { return cfg.city.at(held).hierarchy == county.hierarchy; });
}

tables::Award attackCostOf(const tables::Config& cfg, const World& world, const CityRow& county, int lordId) {
    const tables::Award* produce = nullptr;
    for (const tables::Award& entry : county.adware) {
        if (entry.id != tables::kWarMerit) {
            produce = &entry;
            break;
        }
    }
    const int currency = produce && produce->id == tables::kIngots ? tables::kIngots : tables::kSilver;
    const CityState* state = findCity(world, county.id);
    double cost = tables::Config::getGangPersonalCityCost(county);
    if (state && state->ownerid() != 0) cost = 0.3 * earningsOf(cfg, world, county, state->ownerid());
    if (needsDetour(cfg, world, county, lordId)) cost *= kDetourSurcharge;
    return {currency, static_cast<int>(std::lround(cost))};
}

const Lord* findLordById(const World& world, int roleId) {
    const auto found =
        std::ranges::find_if(world.lords(), [&](const Lord& lord) { return lord.role().roleid() == roleId; });
    return found == world.lords().end() ? nullptr : &*found;
}

protocol::CityInfo cityInfoOf(const tables::Config& cfg, const World& world, const Lord& viewer, const CityRow& city,
                              Millis now) {
    protocol::CityInfo info;
    info.set_cityid(city.id);
    const CityState* state = findCity(world, city.id);
    const int ownerId = state ? state->ownerid() : 0;
    info.set_ownerid(ownerId);
    info.set_ownername("");
    const int viewerId = viewer.role().roleid();
    if (city.cityClass == kCountyClass) {
        if (const Lord* owner = ownerId ? findLordById(world, ownerId) : nullptr) {
            info.set_ownername(owner->role().name());
            info.mutable_master()->set_level(owner->role().level());
            info.set_earnings(earningsOf(cfg, world, city, ownerId));
            info.set_bonus(bonusOf(cfg, world, ownerId));
            info.set_earnlefttime(static_cast<int>((state->countedto() + kPayoutPeriod - now + kSecond - 1) / kSecond));
        } else if (const tables::Award* produce = produceOf(city)) {
            info.set_earnings(produce->amount);
        }
        info.set_tax(0);
        const bool isOpen = viewer.role().level() >= areaLevelOf(city.areaId).value_or(0);
        info.set_canattack(isOpen && ownerId != viewerId && viewer.role().gangcitybattlecount() < kDailyCountyAttacks);
        info.set_attackhelpernum(needsDetour(cfg, world, city, viewerId) ? 1 : 0);
    } else {
        const int share = city.cityClass;
        info.set_earnings(kGuildMoneyPerPayout * (share - 1));
        info.set_earngangsupplies(kGuildSuppliesPerPayout * (share - 1));
    }
    info.set_challengeid(0);
    info.set_challengename("");
    info.set_challengelefttime(0);
    info.set_pausebattleid(0);

    const CountyFight* fight = viewer.war().has_fight() ? &viewer.war().fight() : nullptr;
    for (int id = 1; id <= buildingsOf(city); ++id) {
        protocol::CityBuildingData& building = *info.add_buildingdata();
        building.set_id(id);
        const bool isStormed =
            fight && fight->cityid() == city.id &&
            std::ranges::none_of(fight->foes(), [&](const Foe& foe) { return foe.building() == id; });
        building.set_percent(isStormed ? 0 : 1);
        if (!state) continue;
        const auto stored = std::ranges::find(state->buildings(), id, &BuildingState::id);
        if (stored != state->buildings().end()) *building.mutable_formation() = stored->formation();
    }
    return info;
}

int garrisonCount(const tables::Config& cfg, const World& world, const CityRow& city) {
    return garrisonedOf(cfg, city, findCity(world, city.id));
}

std::vector<TeamMember> membersOf(const std::string& teamText) {
    const nlohmann::json team = nlohmann::json::parse(teamText, nullptr, false);
    std::vector<TeamMember> members;
    if (!team.is_array()) return members;
    for (const nlohmann::json& entry : team) {
        if (!entry.is_object()) continue;
        const auto number = [&](const char* key) {
            const auto found = entry.find(key);
            return found != entry.end() && found->is_number_integer() ? found->get<int>() : 0;
        };
        members.push_back({number("ownerId"), number("type"), number("value"), number("cfgId")});
    }
    return members;
}

std::vector<int> pickedIdsOf(const std::string& formation) {
    const nlohmann::json team = nlohmann::json::parse(formation, nullptr, false);
    require(team.is_array() && team.size() <= kTeamSize, "REQUEST_PARAM_INVALID");
    std::vector<int> ids;
    for (const TeamMember& member : membersOf(formation)) {
        require(member.value > 0, "REQUEST_PARAM_INVALID");
        ids.push_back(member.value);
    }
    require(ids.size() == team.size(), "REQUEST_PARAM_INVALID");
    return ids;
}

void dropFromGarrisons(World& world, int lordId, int unitId) {
    for (CityState& state : *world.mutable_war()->mutable_cities()) {
        for (BuildingState& building : *state.mutable_buildings()) {
            auto& teams = *building.mutable_formation();
            for (int i = teams.size() - 1; i >= 0; --i) {
                const nlohmann::json stored = nlohmann::json::parse(teams.Get(i), nullptr, false);
                if (!stored.is_array()) continue;
                nlohmann::json team = nlohmann::json::array();
                for (const nlohmann::json& entry : stored) {
                    const bool isHis = entry.is_object() && entry.value("ownerId", 0) == lordId;
                    if (!isHis || entry.value("value", 0) != unitId) team.push_back(entry);
                }
                if (team.empty()) {
                    teams.erase(teams.begin() + i);
                } else {
                    *teams.Mutable(i) = team.dump();
                }
            }
        }
    }
}

std::string garrisonTextOf(const tables::Config&, const Lord& lord, const std::vector<int>& unitIds) {
    nlohmann::json team = nlohmann::json::array();
    for (const int unitId : unitIds) {
        const protocol::GeneralData& unit = unitOf(lord, unitId);
        const bool isMachine = unit.type() == static_cast<int>(tables::UnitType::kMachine);
        team.push_back({{"ownerId", lord.role().roleid()},
                        {"ownerName", lord.role().name()},
                        {"type", isMachine ? 5 : 4},
                        {"value", unit.id()},
                        {"cfgId", unit.cfgid()},
                        {"quality", unit.star()},
                        {"level", unit.level()}});
    }
    return team.dump();
}

}  // namespace localserver
