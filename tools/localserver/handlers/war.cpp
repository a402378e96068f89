// The territory war: the world and its areas, cities, garrisons and guards. A lord fights for counties alone: two
// buildings, each held by an army of the tables or by the garrisons of the lord who took it. A guild declares war on
// a commandery or a state city and its members storm it building by building: the arrow towers, the wall, then the
// main hall, each defended by its helper army and then by the armies of the tables or the owners' garrisons.
#include <set>

#include "localserver/handlers/handlers.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"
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
/// The wall falls before the main hall.
constexpr int kCountyOrder[] = {2, 1};
/// The towers fall first, then the wall, then the main hall.
constexpr int kGuildCityOrder[] = {3, 4, 2, 1};
constexpr Millis kChallengeLength = 2 * 60 * kMinute;
constexpr int kContributionPerRound = 10;
constexpr int kMeritPerRound = 15;
constexpr int kCapital = 200101;
constexpr int kCapitalArea = 2001;
constexpr int kStateCityClass = 3;

int areaOfRequest(int areaId) {
    require(areaLevelOf(areaId).has_value(), "REQUEST_PARAM_INVALID");
    return areaId;
}

const CityRow& countyOf(const tables::Config& cfg, int cityId) {
    const CityRow& city = cityRowOf(cfg, cityId);
    require(isCounty(city), "REQUEST_PARAM_INVALID");
    return city;
}

const CityRow& guildCityOf(const tables::Config& cfg, int cityId) {
    const CityRow& city = cityRowOf(cfg, cityId);
    require(!isCounty(city), "REQUEST_PARAM_INVALID");
    return city;
}

Millis utcOffsetOf(const Context& context) {
    return context.realm.options.utcOffset;
}

/// The city as the asking lord sees it now.
CityInfo cityInfoFor(const Context& context, const World& world, const Lord& lord, const CityRow& city) {
    return cityInfoOf(context.cfg, world, lord, city, context.now, utcOffsetOf(context));
}

void worldInfo(Context& context, const GangWorldInfoRequest&, GangWorldInfoResponse& response) {
    const World& world = context.view();
    for (int area = kFirstArea; area < kFirstArea + kAreaCount; ++area) {
        WorldAreaData& entry = *response.add_worldinfo();
        entry.set_areaid(area);
        const CityHold* hold = findHold(world, stateCityOf(area));
        const Guild* owner = hold ? findGuild(world, hold->ownerid()) : nullptr;
        const Guild* challenger = hold ? findGuild(world, hold->challengerid()) : nullptr;
        entry.set_ownerid(owner ? owner->id() : 0);
        entry.set_ownername(owner ? owner->name() : "");
        entry.set_challengelefttime(challenger ? std::max<Millis>(0, hold->challengeendsat() - context.now) : 0);
        entry.set_challengename(challenger ? challenger->name() : "");
    }
}

void areaInfo(Context& context, const GangAreaInfoRequest& request, GangAreaInfoResponse& response) {
    const int areaId = areaOfRequest(request.areaid());
    Lord& lord = context.lord();
    World& world = context.world();
    payIncome(context.cfg, world, lord, context.now);
    const int lordId = lord.role().roleid();
    const int gangId = lord.role().gangid();
    for (const auto& [cityId, city] : *context.cfg.getGangCitys(areaId)) {
        const CityInfo info = cityInfoFor(context, world, lord, *city);
        AreaCityData& entry = *response.add_areainfo();
        entry.set_cityid(cityId);
        entry.set_ownername(info.ownername());
        entry.set_garrisonednum(garrisonCount(context.cfg, world, *city));
        entry.set_earnings(info.earnings());
        entry.set_earngangsupplies(info.earngangsupplies());
        const bool challengesIt = gangId > 0 && info.challengeid() == gangId;
        if (info.canattack() || challengesIt) response.add_canattackcity(cityId);
        const Lord* owner = isCounty(*city) && info.ownerid() ? findRole(world, info.ownerid()) : nullptr;
        const bool isGuildsCounty = owner && gangId > 0 && owner->role().gangid() == gangId && info.ownerid() != lordId;
        if ((!isCounty(*city) && gangId > 0 && info.ownerid() == gangId) || isGuildsCounty)
            response.add_alliancecity(cityId);
        if (info.challengeid() == 0) continue;
        const bool isStormed = std::ranges::any_of(info.buildingdata(), [](const auto& b) { return b.percent() < 1; });
        isStormed ? response.add_attackcity(cityId) : response.add_declarecity(cityId);
    }
    for (const int cityId : countiesOf(context.cfg, world, lordId)) response.add_mycity(cityId);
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
    *response.mutable_cityinfo() = cityInfoFor(context, context.world(), lord, city);
}

// Fighting

int nextBattleId(World& world, int areaId) {
    WarWorld& war = *world.mutable_war();
    war.set_lastbattleid(war.lastbattleid() + 1);
    return war.lastbattleid() * kBattlefields + (areaId - kFirstArea);
}

/// The defenders of a foe as they stand now: a garrison's members whom their lord no longer has are gone.
LineUp lineUpOfFoe(const tables::Config& cfg, const World& world, const Foe& foe) {
    if (foe.armyid() != 0) return armyOf(cfg, foe.armyid());
    const Lord* owner = findRole(world, foe.roleid());
    return owner ? storedLineUp(cfg, *owner, {foe.unitids().begin(), foe.unitids().end()}) : LineUp();
}

CityFight& setOut(Context& context, const CityRow& city, const std::string& formation) {
    Lord& lord = context.lord();
    const LineUp team = hireLineUp(context.cfg, context.view(), lord, pickedIdsOf(formation));
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    fight.Clear();
    fight.set_cityid(city.id);
    *fight.mutable_team() = team;
    for (const BattleMemberData& member : team) fight.add_unitids(member.id());
    return fight;
}

/// A county is fought by one lord at a time; a fight whose lord has let it lie gives way.
constexpr Millis kFightLapses = 5 * kMinute;

bool isFightingFor(const Lord& lord, int cityId, Millis now) {
    const WarLord& war = lord.war();
    return war.has_fight() && war.fight().cityid() == cityId && now - war.fight().roundat() < kFightLapses;
}

void requireRunningFight(const Lord& lord, int cityId, int battleId) {
    const WarLord& war = lord.war();
    require(war.has_fight() && war.fight().cityid() == cityId && war.fight().battleid() == battleId,
            "REQUEST_PARAM_INVALID");
}

// Counties

std::vector<Foe> countyDefenders(const World& world, const CityRow& county) {
    std::vector<Foe> foes;
    const CityHold* hold = findHold(world, county.id);
    const bool isHeld = hold && hold->ownerid() != 0;
    for (const int building : kCountyOrder) {
        Foe foe;
        foe.set_building(building);
        if (!isHeld) {
            foe.set_armyid(county.battleList.at(building - 1).at(0));
            foes.push_back(foe);
            continue;
        }
        for (const Garrison& garrison : hold->garrisons()) {
            if (garrison.buildingid() != building || garrison.unitids().empty()) continue;
            foe.set_roleid(garrison.roleid());
            *foe.mutable_unitids() = garrison.unitids();
            foes.push_back(foe);
        }
    }
    return foes;
}

/// The lord loses his garrison's posts in the city along with the city.
void dropDefendersOf(World& world, int lordId, int cityId) {
    Lord* lord = findRole(world, lordId);
    if (!lord) return;
    RoleData& role = *lord->mutable_role();
    auto& defenders = *role.mutable_gangpersonaldefenders();
    auto& cities = *role.mutable_gangpersonaldefendercity();
    for (int i = std::min(defenders.size(), cities.size()) - 1; i >= 0; --i) {
        if (cities.Get(i) != cityId) continue;
        defenders.erase(defenders.begin() + i);
        cities.erase(cities.begin() + i);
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
        if (const int former = ownerOf(world, county.id)) dropDefendersOf(world, former, county.id);
        takeCounty(world, county.id, lordId, context.now);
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
    const int lordId = lord.role().roleid();
    require(lord.role().level() >= areaLevelOf(county.areaId).value_or(0), "LEVEL_NOT_REACH");
    require(lord.role().gangcitybattlecount() < kDailyCountyAttacks, "GANG_PERSONAL_BATTLE_COUNT_LIMIT");
    require(ownerOf(context.view(), county.id) != lordId, "GANG_PERSONAL_CITY_CAN_NOT_ATTACK");
    require(std::ranges::none_of(context.view().lords(),
                                 [&](const Lord& other) {
                                     return other.role().roleid() != lordId &&
                                            isFightingFor(other, county.id, context.now);
                                 }),
            "GANG_ROLE_CHALLENGEING");
    CityFight& fight = setOut(context, county, formation);
    spend(lord, attackCostOf(context.cfg, context.view(), county, lordId));
    lord.mutable_role()->set_gangcitybattlecount(lord.role().gangcitybattlecount() + 1);
    for (const Foe& foe : countyDefenders(context.view(), county)) *fight.add_foes() = foe;
}

void countyRound(Context& context, const GangPersonalCityBattleRequest& request,
                 GangPersonalCityBattleResponse& response) {
    const CityRow& county = countyOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    if (request.battleid() == 0) {
        setOutForCounty(context, county, request.formation());
    } else {
        requireRunningFight(lord, county.id, request.battleid());
    }
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    World& world = context.world();
    // A garrison whose generals have all gone home gives way.
    while (!fight.foes().empty() && lineUpOfFoe(context.cfg, world, fight.foes(0)).empty())
        fight.mutable_foes()->erase(fight.mutable_foes()->begin());
    if (fight.foes().empty()) {
        winCounty(context, county, nullptr);
        lord.mutable_war()->clear_fight();
        response.set_isended(true);
    } else {
        const Foe& foe = fight.foes(0);
        fight.set_battleid(nextBattleId(world, county.areaId));
        fight.set_roundat(context.now);
        BattleData& battle = *response.mutable_battledata();
        battle.set_id(fight.battleid());
        *battle.mutable_attacker() = fight.team();
        *battle.mutable_defender() = lineUpOfFoe(context.cfg, world, foe);
        response.set_ispvp(foe.armyid() == 0);
    }
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, county);
}

void countyResult(Context& context, const GangPersonalBattleResultRequest& request,
                  GangPersonalBattleResultResponse& response) {
    const CityRow& county = countyOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    requireRunningFight(lord, county.id, request.battledata().id());
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    response.set_result(request.win());
    response.set_star(std::clamp(request.star(), 0, 3));
    response.set_battleid(fight.battleid());
    if (request.win()) {
        // Hit points and power go on into the next round; the fallen stay behind.
        *fight.mutable_team() = survivorsOf(fight.team(), request.battledata().attacker());
        fight.mutable_foes()->erase(fight.mutable_foes()->begin());
        if (!fight.foes().empty()) {
            *response.mutable_cityinfo() = cityInfoFor(context, context.view(), lord, county);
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
    *response.mutable_cityinfo() = cityInfoFor(context, context.world(), lord, county);
}

// Guild cities

int declarationCost(const CityRow& city) {
    if (city.cityClass == kStateCityClass) return city.id == kCapital ? 1600 : 800;
    return city.areaId == kCapitalArea ? 1000 : 500;
}

void eraseSiege(World& world, int cityId) {
    auto& sieges = *world.mutable_war()->mutable_sieges();
    for (int i = sieges.size() - 1; i >= 0; --i) {
        if (sieges.Get(i).cityid() == cityId) sieges.erase(sieges.begin() + i);
    }
}

bool guildHolds(const tables::Config& cfg, const World& world, const Guild& guild, auto&& isWanted) {
    for (const CityHold& hold : world.society().cities()) {
        const CityRow* row = cfg.city.find(hold.cityid());
        if (!row || !isWanted(*row)) continue;
        if (!isCounty(*row) && hold.ownerid() == guild.id()) return true;
        const Lord* owner = isCounty(*row) ? findRole(world, hold.ownerid()) : nullptr;
        if (owner && owner->role().gangid() == guild.id()) return true;
    }
    return false;
}

Declaration* lastDeclarationOf(World& world, int guildId) {
    for (Declaration& declaration : *world.mutable_war()->mutable_declarations()) {
        if (declaration.guildid() == guildId) return &declaration;
    }
    return nullptr;
}

void declare(Context& context, const GangCityDeclarRequest& request, GangCityDeclarResponse& response) {
    const CityRow& city = guildCityOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    World& world = context.world();
    Guild& guild = guildOf(world, lord.role().gangid());
    const GuildMember* member = findMember(guild, lord.role().roleid());
    require(member && member->authority() == kLeader, "GANG_IS_NOT_LEADER");
    require(isWarHour(context.now, utcOffsetOf(context)), "GANG_AREA_TIME_NOT_RIGHT");
    const CityHold* hold = findHold(world, city.id);
    require(!hold || hold->ownerid() == 0, "GANG_HAS_OWNER_CITY");
    require(!hold || hold->challengerid() == 0, "GANG_CHALLENGEING");
    require(std::ranges::none_of(world.society().cities(),
                                 [&](const CityHold& other) { return other.challengerid() == guild.id(); }),
            "GANG_ONLY_CAN_ONE_DECLAR");
    const int today = localDayOf(context.now, utcOffsetOf(context));
    Declaration* last = lastDeclarationOf(world, guild.id());
    require(!last || last->day() < today, "GANG_AREA_DAILY_ONCE_CHANLLAGE");
    if (city.cityClass == kStateCityClass) {
        require(guildHolds(context.cfg, world, guild,
                           [&](const CityRow& row) { return row.areaId == city.areaId && row.cityClass == 2; }),
                "GANG_AREA_NOT_OWN_MAIN_COUNTY");
    } else {
        require(guildHolds(context.cfg, world, guild, [&](const CityRow& row) { return row.hierarchy == city.id; }),
                "GANG_AREA_NOT_OWN_COUNTY");
    }
    require(guild.money() >= declarationCost(city), "GANG_AREA_GANG_MONEY_NOT_ENOUGH");
    addStock(guild, -declarationCost(city), 0, 0, 0);
    if (!last) {
        last = world.mutable_war()->add_declarations();
        last->set_guildid(guild.id());
    }
    last->set_day(today);
    CityHold& target = holdOf(world, city.id);
    target.set_challengerid(guild.id());
    target.set_challengeendsat(context.now + kChallengeLength);
    eraseSiege(world, city.id);
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, city);
}

/// The group of defenders that stands next on the building: its helper army, then the armies or the garrisons.
Foe guildCityFoe(const World& world, const CityRow& city, int building, int group) {
    Foe foe;
    foe.set_building(building);
    const size_t place = static_cast<size_t>(building - 1);
    if (group == 0) {
        foe.set_armyid(place < city.extraArmy.size() ? city.extraArmy[place] : 0);
        return foe;
    }
    if (ownerOf(world, city.id) == 0) {
        foe.set_armyid(city.battleList.at(place).at(group - 1));
        return foe;
    }
    int found = 0;
    for (const Garrison& garrison : findHold(world, city.id)->garrisons()) {
        if (garrison.buildingid() != building || ++found != group) continue;
        foe.set_roleid(garrison.roleid());
        *foe.mutable_unitids() = garrison.unitids();
    }
    return foe;
}

/// The first building in storming order whose defenders are not all beaten; 0 when the city has fallen.
int buildingUnderAttack(const tables::Config& cfg, const World& world, const CityRow& city, const Siege& siege) {
    for (const int building : kGuildCityOrder) {
        if (siege.beaten(building - 1) < defenderGroupsOf(cfg, world, city, building)) return building;
    }
    return 0;
}

void requireChallenge(const Context& context, const Lord& lord, const CityRow& city) {
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    const CityHold* hold = findHold(context.view(), city.id);
    require(hold && hold->challengerid() == lord.role().gangid() && hold->challengeendsat() > context.now,
            "GANG_NOT_DECLAR");
    require(isWarHour(context.now, utcOffsetOf(context)), "GANG_AREA_TIME_NOT_RIGHT");
}

void guildCityRound(Context& context, const GangCityBattleRequest& request, GangCityBattleResponse& response) {
    const CityRow& city = guildCityOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    requireChallenge(context, lord, city);
    if (request.battleid() != 0) {
        requireRunningFight(lord, city.id, request.battleid());
    } else if (request.has_formation()) {
        setOut(context, city, request.formation());
    } else {
        // A paused attack goes on with the team that it kept.
        require(lord.war().has_fight() && lord.war().fight().cityid() == city.id, "REQUEST_PARAM_INVALID");
    }
    World& world = context.world();
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    Siege& siege = siegeOf(world, city.id, lord.role().gangid());
    int building = buildingUnderAttack(context.cfg, world, city, siege);
    Foe foe = guildCityFoe(world, city, building, building ? siege.beaten(building - 1) : 0);
    // Defenders who have gone home leave their place empty.
    while (building && lineUpOfFoe(context.cfg, world, foe).empty()) {
        siege.set_beaten(building - 1, siege.beaten(building - 1) + 1);
        building = buildingUnderAttack(context.cfg, world, city, siege);
        if (building) foe = guildCityFoe(world, city, building, siege.beaten(building - 1));
    }
    require(building != 0, "GANG_ALREADY_FAIL");
    fight.set_buildingid(building);
    fight.set_battleid(nextBattleId(world, city.areaId));
    BattleData& battle = *response.mutable_battledata();
    battle.set_id(fight.battleid());
    *battle.mutable_attacker() = fight.team();
    *battle.mutable_defender() = lineUpOfFoe(context.cfg, world, foe);
    response.set_ispvp(foe.armyid() == 0);
    response.set_buildingid(building);
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, city);
}

void takeGuildCity(World& world, const CityRow& city, int guildId) {
    CityHold& hold = holdOf(world, city.id);
    for (const Garrison& garrison : hold.garrisons()) {
        if (Lord* keeper = findRole(world, garrison.roleid())) {
            RoleData& role = *keeper->mutable_role();
            auto& defenders = *role.mutable_gangpublicdefenders();
            auto& cities = *role.mutable_gangpublicdefendercity();
            for (int i = std::min(defenders.size(), cities.size()) - 1; i >= 0; --i) {
                if (cities.Get(i) != city.id) continue;
                defenders.erase(defenders.begin() + i);
                cities.erase(cities.begin() + i);
            }
        }
    }
    hold.set_ownerid(guildId);
    hold.clear_challengerid();
    hold.clear_challengeendsat();
    hold.clear_garrisons();
    eraseSiege(world, city.id);
}

void guildCityResult(Context& context, const GangBattleResultRequest& request, GangBattleResultResponse& response) {
    const CityRow& city = guildCityOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    requireRunningFight(lord, city.id, request.battledata().id());
    CityFight& fight = *lord.mutable_war()->mutable_fight();
    require(request.buildingid() == fight.buildingid(), "REQUEST_PARAM_INVALID");
    World& world = context.world();
    const int gangId = lord.role().gangid();
    response.set_result(request.win());
    response.set_star(std::clamp(request.star(), 0, 3));
    response.set_battleid(fight.battleid());
    bool isEnded = !request.win();
    if (request.win()) {
        // Hit points and power go on into the next round; the fallen stay behind.
        *fight.mutable_team() = survivorsOf(fight.team(), request.battledata().attacker());
        fight.set_contribution(fight.contribution() + kContributionPerRound);
        fight.set_merit(fight.merit() + kMeritPerRound);
        Siege& siege = siegeOf(world, city.id, gangId);
        siege.set_beaten(fight.buildingid() - 1, siege.beaten(fight.buildingid() - 1) + 1);
        if (buildingUnderAttack(context.cfg, world, city, siege) == 0) {
            takeGuildCity(world, city, gangId);
            isEnded = true;
        }
    }
    if (isEnded) {
        response.set_contribution(fight.contribution());
        response.set_pestige(fight.merit());
        grant(context.cfg, lord,
              {{tables::kGuildContribution, fight.contribution()}, {tables::kWarMerit, fight.merit()}});
        lord.mutable_war()->clear_fight();
    }
    response.set_isended(isEnded);
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, city);
}

// Garrisons

/// Refuses strangers, a unit twice and one who already stands in another city of the kind.
std::vector<int> garrisonOf(const Lord& lord, const CityRow& city, const std::string& formation) {
    const std::vector<int> ids = pickedIdsOf(formation);
    std::set<int> seen;
    const RoleData& role = lord.role();
    const bool isCountyCity = isCounty(city);
    const auto& defenders = isCountyCity ? role.gangpersonaldefenders() : role.gangpublicdefenders();
    const auto& cities = isCountyCity ? role.gangpersonaldefendercity() : role.gangpublicdefendercity();
    for (const int id : ids) {
        require(seen.insert(id).second, "REQUEST_PARAM_INVALID");
        unitOf(lord, id);
        for (int i = 0; i < std::min(defenders.size(), cities.size()); ++i)
            require(defenders.Get(i) != id || cities.Get(i) == city.id, "GANG_ALREADY_DEFEND");
    }
    return ids;
}

void saveGarrison(Context& context, const GangFormationSaveRequest& request, GangFormationSaveResponse& response) {
    const CityRow& city = cityRowOf(context.cfg, request.cfgcityid());
    Lord& lord = context.lord();
    World& world = context.world();
    const int lordId = lord.role().roleid();
    if (isCounty(city)) {
        require(ownerOf(world, city.id) == lordId, "GANG_AREA_NOT_OWN_COUNTY");
        require(request.buildingid() == 1 || request.buildingid() == 2, "REQUEST_PARAM_INVALID");
    } else {
        require(lord.role().gangid() > 0, "GANG_NO_JOINING");
        require(ownerOf(world, city.id) == lord.role().gangid(), "GANG_GANG_NO_OWN_CITY");
    }
    const std::vector<int> ids = garrisonOf(lord, city, request.formation());
    if (isCounty(city)) {
        const int other = 3 - request.buildingid();
        if (const Garrison* there = findGarrison(holdOf(world, city.id), lordId, other)) {
            std::vector<int> kept(there->unitids().begin(), there->unitids().end());
            std::erase_if(kept, [&](int id) { return std::ranges::find(ids, id) != ids.end(); });
            setGarrison(world, lord, city.id, other, kept);
        }
        setGarrison(world, lord, city.id, request.buildingid(), ids);
    } else {
        require(!ids.empty(), "GANG_NO_GENERAL");
        for (int building = 1; building <= kCityBuildings; ++building) setGarrison(world, lord, city.id, building, {});
        // The server places a member's team where the fewest stand.
        int weakest = 1;
        for (int building = 2; building <= kCityBuildings; ++building) {
            if (garrisonTextsOf(context.cfg, world, city.id, building).size() <
                garrisonTextsOf(context.cfg, world, city.id, weakest).size())
                weakest = building;
        }
        setGarrison(world, lord, city.id, weakest, ids);
    }
    rebuildDefenders(context.cfg, world, lord, city.id);
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, city);
}

}  // namespace

void addWarHandlers(Router& router) {
    router.on<GangWorldInfoRequest>(worldInfo);
    router.on<GangAreaInfoRequest>(areaInfo);
    router.on<GangCityGainRewardRequest>(gainReward);
    router.on<GangCityInfoRequest>(cityInfo);
    router.on<GangPersonalCityBattleRequest>(countyRound);
    router.on<GangPersonalBattleResultRequest>(countyResult);
    router.on<GangCityDeclarRequest>(declare);
    router.on<GangCityBattleRequest>(guildCityRound);
    router.on<GangBattleResultRequest>(guildCityResult);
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
            takeCounty(world, kVeteranCounty, lord.role().roleid(), now - 2 * kPayoutPeriod - 5 * kMinute);
            // And the salary of a day that has gone, which comes with the world's first step.
            lord.mutable_war()->set_salaryday(0);
        },
};

}  // namespace localserver
