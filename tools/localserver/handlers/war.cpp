// The territory war: the world and its areas, cities, garrisons and guards. A lord fights for counties alone: two
// buildings, each held by an army of the tables or by the garrison of the lord who took it.
#include <set>

#include "localserver/handlers/handlers.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/teams.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_war.pb.h"

namespace localserver {
namespace {

using namespace protocol;
using tables::CityRow;

constexpr int kFirstArea = 2000;
constexpr int kAreaCount = 9;
constexpr int kBattlefields = 9;
constexpr int kTokensForAVictory = 30;
constexpr int kTokensForADefeat = 10;
/// A victory pays this many times the county's war merit of a period.
constexpr int kMeritShare = 4;
constexpr double kFullPower = 1200;
/// The wall falls before the main hall.
constexpr int kStormingOrder[] = {2, 1};

int areaOfRequest(int areaId) {
    require(areaLevelOf(areaId).has_value(), "REQUEST_PARAM_INVALID");
    return areaId;
}

const CityRow& countyOf(const tables::Config& cfg, int cityId) {
    const CityRow& city = cityRowOf(cfg, cityId);
    require(city.cityClass == kCountyClass, "REQUEST_PARAM_INVALID");
    return city;
}

void worldInfo(Context&, const GangWorldInfoRequest&, GangWorldInfoResponse& response) {
    for (int area = kFirstArea; area < kFirstArea + kAreaCount; ++area) {
        WorldAreaData& entry = *response.add_worldinfo();
        entry.set_areaid(area);
        entry.set_ownerid(0);
        entry.set_ownername("");
        entry.set_challengelefttime(0);
        entry.set_challengename("");
    }
}

void areaInfo(Context& context, const GangAreaInfoRequest& request, GangAreaInfoResponse& response) {
    const int areaId = areaOfRequest(request.areaid());
    Lord& lord = context.lord();
    World& world = context.world();
    payIncome(context.cfg, world, lord, context.now);
    for (const auto& [cityId, city] : *context.cfg.getGangCitys(areaId)) {
        const CityInfo info = cityInfoOf(context.cfg, world, lord, *city, context.now);
        AreaCityData& entry = *response.add_areainfo();
        entry.set_cityid(cityId);
        entry.set_ownername(info.ownername());
        entry.set_garrisonednum(garrisonCount(context.cfg, world, *city));
        entry.set_earnings(info.earnings());
        entry.set_earngangsupplies(info.earngangsupplies());
        if (info.canattack()) response.add_canattackcity(cityId);
    }
    for (const int cityId : countiesOf(context.cfg, world, lord.role().roleid())) response.add_mycity(cityId);
}

void gainReward(Context& context, const GangCityGainRewardRequest& request, GangCityGainRewardResponse&) {
    areaOfRequest(request.areaid());
    Lord& lord = context.lord();
    payIncome(context.cfg, context.world(), lord, context.now);
    RoleData& role = *lord.mutable_role();
    grant(context.cfg, lord,
          {{tables::kIngots, role.areacitygold()},
           {tables::kSilver, role.areacitysilver()},
           {tables::kExperience, role.areacityexp()}});
    role.set_areacitygold(0);
    role.set_areacitysilver(0);
    role.set_areacityexp(0);
}

void cityInfo(Context& context, const GangCityInfoRequest& request, GangCityInfoResponse& response) {
    const CityRow& city = cityRowOf(context.cfg, request.cityid());
    Lord& lord = context.lord();
    payIncome(context.cfg, context.world(), lord, context.now);
    *response.mutable_cityinfo() = cityInfoOf(context.cfg, context.world(), lord, city, context.now);
}

// Attacking a county

std::vector<Foe> defendersOf(const World& world, const CityRow& county) {
    std::vector<Foe> foes;
    const CityState* state = findCity(world, county.id);
    for (const int building : kStormingOrder) {
        Foe foe;
        foe.set_building(building);
        if (!state || state->ownerid() == 0) {
            foe.set_armyid(county.battleList.at(building - 1).at(0));
            foes.push_back(foe);
            continue;
        }
        for (const BuildingState& stored : state->buildings()) {
            if (stored.id() != building) continue;
            for (const std::string& team : stored.formation()) {
                if (membersOf(team).empty()) continue;
                foe.set_team(team);
                foes.push_back(foe);
            }
        }
    }
    return foes;
}

/// The garrison as it stands now: members whom their lord no longer has are gone.
LineUp teamLineUp(const tables::Config& cfg, const World& world, const std::string& team) {
    LineUp members;
    for (const TeamMember& member : membersOf(team)) {
        const Lord* owner = findLordById(world, member.ownerId);
        const GeneralData* unit = owner ? findUnit(*owner, member.value) : nullptr;
        if (unit) members.Add(memberOf(cfg, *owner, describeUnit(cfg, *owner, *unit)));
    }
    return members;
}

/// The lord loses his garrison's posts in the city along with the city.
void dropGarrison(World& world, int lordId, int cityId) {
    for (Lord& lord : *world.mutable_lords()) {
        if (lord.role().roleid() != lordId) continue;
        RoleData& role = *lord.mutable_role();
        auto& defenders = *role.mutable_gangpersonaldefenders();
        auto& cities = *role.mutable_gangpersonaldefendercity();
        for (int i = std::min(defenders.size(), cities.size()) - 1; i >= 0; --i) {
            if (cities.Get(i) != cityId) continue;
            defenders.erase(defenders.begin() + i);
            cities.erase(cities.begin() + i);
        }
    }
}

/// The result card tells a county's spoils by these codes: gold, silver, experience and war merit.
int spoilTypeOf(int itemId) {
    switch (itemId) {
        case tables::kIngots: return 1;
        case tables::kSilver: return 2;
        case tables::kExperience: return 3;
        default: return 4;
    }
}

void winCounty(Context& context, const CityRow& county, GangPersonalBattleResultResponse* response) {
    Lord& lord = context.lord();
    World& world = context.world();
    const int lordId = lord.role().roleid();
    std::vector<tables::Award> spoils;
    for (const tables::Award& entry : county.adware) {
        if (entry.id == county.type) spoils.insert(spoils.begin(), entry);
        if (entry.id == tables::kWarMerit) spoils.push_back({entry.id, entry.amount * kMeritShare});
    }
    grant(context.cfg, lord, spoils);
    lord.mutable_role()->set_token(lord.role().token() + kTokensForAVictory);
    const bool isFull = std::ssize(countiesOf(context.cfg, world, lordId)) >= countyCapOf(context.cfg, lord);
    if (!isFull) {
        payIncome(context.cfg, world, lord, context.now);
        CityState& state = cityStateOf(world, county.id);
        if (state.ownerid() != 0) dropGarrison(world, state.ownerid(), county.id);
        state.set_ownerid(lordId);
        state.set_countedto(context.now);
        state.clear_buildings();
    }
    if (!response) return;
    response->set_token(kTokensForAVictory);
    response->set_istokencityfull(isFull);
    for (const tables::Award& award : spoils) {
        ItemData& item = *response->add_itemlist();
        item.set_type(spoilTypeOf(award.id));
        item.set_cfgid(award.id);
        item.set_amount(award.amount);
    }
}

void setOutForCounty(Context& context, const CityRow& county, const std::string& formation) {
    Lord& lord = context.lord();
    World& world = context.world();
    const int lordId = lord.role().roleid();
    require(lord.role().level() >= areaLevelOf(county.areaId).value_or(0), "LEVEL_NOT_REACH");
    require(lord.role().gangcitybattlecount() < kDailyCountyAttacks, "GANG_PERSONAL_BATTLE_COUNT_LIMIT");
    const CityState* state = findCity(world, county.id);
    require(!state || state->ownerid() != lordId, "GANG_PERSONAL_CITY_CAN_NOT_ATTACK");
    const LineUp team = hireLineUp(context.cfg, world, lord, pickedIdsOf(formation));
    spend(lord, attackCostOf(context.cfg, world, county, lordId));
    lord.mutable_role()->set_gangcitybattlecount(lord.role().gangcitybattlecount() + 1);

    CountyFight& fight = *lord.mutable_war()->mutable_fight();
    fight.Clear();
    fight.set_cityid(county.id);
    for (const Foe& foe : defendersOf(world, county)) *fight.add_foes() = foe;
    *fight.mutable_team() = team;
    for (const BattleMemberData& member : team) fight.add_unitids(member.id());
}

void countyRound(Context& context, const GangPersonalCityBattleRequest& request,
                 GangPersonalCityBattleResponse& response) {
    const CityRow& county = countyOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    World& world = context.world();
    if (request.battleid() == 0) {
        setOutForCounty(context, county, request.formation());
    } else {
        const WarLord& war = lord.war();
        require(war.has_fight() && war.fight().cityid() == county.id && war.fight().battleid() == request.battleid(),
                "REQUEST_PARAM_INVALID");
    }
    CountyFight& fight = *lord.mutable_war()->mutable_fight();
    if (fight.foes().empty()) {
        winCounty(context, county, nullptr);
        lord.mutable_war()->clear_fight();
        response.set_isended(true);
    } else {
        const Foe& foe = fight.foes(0);
        WarWorld& war = *world.mutable_war();
        war.set_lastbattleid(war.lastbattleid() + 1);
        fight.set_battleid(war.lastbattleid() * kBattlefields + (county.areaId - kFirstArea));
        BattleData& battle = *response.mutable_battledata();
        battle.set_id(fight.battleid());
        *battle.mutable_attacker() = fight.team();
        response.set_ispvp(foe.has_team());
        *battle.mutable_defender() =
            foe.has_team() ? teamLineUp(context.cfg, world, foe.team()) : armyOf(context.cfg, foe.armyid());
        if (battle.defender().empty()) {
            // A garrison whose generals have all gone home gives way.
            fight.mutable_foes()->erase(fight.mutable_foes()->begin());
            return countyRound(context, request, response);
        }
    }
    *response.mutable_cityinfo() = cityInfoOf(context.cfg, world, lord, county, context.now);
}

/// Hit points and power go on into the next round; the fallen stay behind.
void carryOver(CountyFight& fight, const LineUp& reported) {
    LineUp survivors;
    for (const BattleMemberData& member : fight.team()) {
        const auto report = std::ranges::find(reported, member.id(), &BattleMemberData::id);
        if (report == reported.end() || !(report->attributedata().curhp() > 0)) continue;
        AttributeData& state = *(*survivors.Add() = member).mutable_attributedata();
        state.set_curhp(std::min(report->attributedata().curhp(), state.hp()));
        state.set_curmp(std::min(std::max(0.0, report->attributedata().curmp()), kFullPower));
    }
    require(!survivors.empty(), "REQUEST_PARAM_INVALID");
    *fight.mutable_team() = std::move(survivors);
}

void countyResult(Context& context, const GangPersonalBattleResultRequest& request,
                  GangPersonalBattleResultResponse& response) {
    const CityRow& county = countyOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    const WarLord& war = lord.war();
    require(war.has_fight() && war.fight().cityid() == county.id && war.fight().battleid() == request.battledata().id(),
            "REQUEST_PARAM_INVALID");
    CountyFight& fight = *lord.mutable_war()->mutable_fight();
    response.set_result(request.win());
    response.set_star(std::clamp(request.star(), 0, 3));
    response.set_battleid(fight.battleid());
    if (request.win()) {
        carryOver(fight, request.battledata().attacker());
        fight.mutable_foes()->erase(fight.mutable_foes()->begin());
        if (!fight.foes().empty()) {
            *response.mutable_cityinfo() = cityInfoOf(context.cfg, context.view(), lord, county, context.now);
            return;
        }
        winCounty(context, county, &response);
    } else {
        const int lost = std::min(lord.role().token(), kTokensForADefeat);
        lord.mutable_role()->set_token(lord.role().token() - lost);
        response.set_token(lost);
    }
    lord.mutable_war()->clear_fight();
    response.set_isended(true);
    *response.mutable_cityinfo() = cityInfoOf(context.cfg, context.world(), lord, county, context.now);
}

// Garrisons

BuildingState& buildingOf(CityState& state, int id) {
    const auto found = std::ranges::find(*state.mutable_buildings(), id, &BuildingState::id);
    if (found != state.mutable_buildings()->end()) return *found;
    BuildingState& building = *state.add_buildings();
    building.set_id(id);
    return building;
}

/// The lord's generals who stand in the city, as its stored teams say, in the defender lists of its kind.
void rebuildDefenders(const tables::Config& cfg, Lord& lord, const CityState& state) {
    RoleData& role = *lord.mutable_role();
    const bool isCounty = cfg.city.at(state.cityid()).cityClass == kCountyClass;
    auto& defenders = isCounty ? *role.mutable_gangpersonaldefenders() : *role.mutable_gangpublicdefenders();
    auto& cities = isCounty ? *role.mutable_gangpersonaldefendercity() : *role.mutable_gangpublicdefendercity();
    for (int i = std::min(defenders.size(), cities.size()) - 1; i >= 0; --i) {
        if (cities.Get(i) != state.cityid()) continue;
        defenders.erase(defenders.begin() + i);
        cities.erase(cities.begin() + i);
    }
    for (const BuildingState& building : state.buildings()) {
        for (const std::string& team : building.formation()) {
            for (const TeamMember& member : membersOf(team)) {
                if (member.ownerId != role.roleid()) continue;
                defenders.Add(member.value);
                cities.Add(state.cityid());
            }
        }
    }
}

/// Refuses strangers, helpers, a general twice and one who already stands in another city of the kind.
std::vector<int> garrisonOf(const Lord& lord, const CityRow& city, const std::string& formation) {
    const std::vector<int> ids = pickedIdsOf(formation);
    std::set<int> seen;
    const RoleData& role = lord.role();
    const bool isCounty = city.cityClass == kCountyClass;
    const auto& defenders = isCounty ? role.gangpersonaldefenders() : role.gangpublicdefenders();
    const auto& cities = isCounty ? role.gangpersonaldefendercity() : role.gangpublicdefendercity();
    for (const int id : ids) {
        require(seen.insert(id).second, "REQUEST_PARAM_INVALID");
        unitOf(lord, id);
        for (int i = 0; i < std::min(defenders.size(), cities.size()); ++i)
            require(defenders.Get(i) != id || cities.Get(i) == city.id, "GANG_ALREADY_DEFEND");
    }
    return ids;
}

/// Takes the lord's team out of every building of the city.
void withdrawTeam(CityState& state, int lordId) {
    for (BuildingState& building : *state.mutable_buildings()) {
        auto& teams = *building.mutable_formation();
        for (int i = teams.size() - 1; i >= 0; --i) {
            const std::vector<TeamMember> members = membersOf(teams.Get(i));
            if (!members.empty() && members.front().ownerId == lordId) teams.erase(teams.begin() + i);
        }
    }
}

void saveGarrison(Context& context, const GangFormationSaveRequest& request, GangFormationSaveResponse& response) {
    const CityRow& city = cityRowOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    World& world = context.world();
    const int lordId = lord.role().roleid();
    CityState& state = cityStateOf(world, city.id);
    if (city.cityClass == kCountyClass) {
        require(state.ownerid() == lordId, "GANG_AREA_NOT_OWN_COUNTY");
        require(request.buildingid() == 1 || request.buildingid() == 2, "REQUEST_PARAM_INVALID");
    } else {
        require(lord.role().gangid() > 0, "GANG_NO_JOINING");
        require(state.ownerid() == lord.role().gangid(), "GANG_GANG_NO_OWN_CITY");
    }
    const std::vector<int> ids = garrisonOf(lord, city, request.formation());
    if (city.cityClass == kCountyClass) {
        BuildingState& building = buildingOf(state, request.buildingid());
        building.clear_formation();
        if (!ids.empty()) building.add_formation(garrisonTextOf(context.cfg, lord, ids));
    } else {
        require(!ids.empty(), "GANG_NO_GENERAL");
        withdrawTeam(state, lordId);
        // The server places a guild member's team where the fewest stand.
        BuildingState* weakest = nullptr;
        for (int id = 1; id <= 4; ++id) {
            BuildingState& building = buildingOf(state, id);
            if (!weakest || building.formation_size() < weakest->formation_size()) weakest = &building;
        }
        weakest->add_formation(garrisonTextOf(context.cfg, lord, ids));
    }
    rebuildDefenders(context.cfg, lord, state);
    *response.mutable_cityinfo() = cityInfoOf(context.cfg, world, lord, city, context.now);
}

}  // namespace

void addWarHandlers(Router& router) {
    router.on<GangWorldInfoRequest>(worldInfo);
    router.on<GangAreaInfoRequest>(areaInfo);
    router.on<GangCityGainRewardRequest>(gainReward);
    router.on<GangCityInfoRequest>(cityInfo);
    router.on<GangPersonalCityBattleRequest>(countyRound);
    router.on<GangPersonalBattleResultRequest>(countyResult);
    router.on<GangFormationSaveRequest>(saveGarrison);
}

const Feature kWar = {
    .addHandlers = addWarHandlers,
    .beginDay = [](const tables::Config&, Lord& lord) { lord.mutable_role()->set_gangcitybattlecount(0); },
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran =
        [](const tables::Config&, World& world, Lord& lord, Millis now) {
            // A county of his own, with two payouts waiting.
            constexpr int kVeteranCounty = 200204;
            CityState& state = cityStateOf(world, kVeteranCounty);
            state.set_ownerid(lord.role().roleid());
            state.set_countedto(now - 2 * kPayoutPeriod - 5 * kMinute);
        },
};

}  // namespace localserver
