// The territory war: the world and its areas, cities, garrisons and guards. A lord fights for counties alone (see
// war_counties.cpp); a guild declares war on a commandery or a state city and its members storm it (see
// war_guild_cities.cpp). Here: the maps, the cities' incomes and the garrisons that lords post in their cities.
#include <set>

#include "localserver/handlers/handlers.h"
#include "localserver/handlers/war_parts.h"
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

constexpr int kAreaCount = 9;

// Passes the id through unchanged once areaLevelOf knows it. areaInfo looks its cities up by the
// result, while gainReward calls this for the refusal alone, since the totals it pays out belong
// to the lord and not to one area.
int areaOfRequest(int areaId) {
    require(areaLevelOf(areaId).has_value(), "REQUEST_PARAM_INVALID");
    return areaId;
}

// Reads through view() and changes nothing. An area gets its entry even when its state city has no
// hold; an owner whom findGuild does not find is sent like no owner, as id 0 with an empty name.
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
        // Clamped at zero: a challenge whose end lies 2000 before now would otherwise be sent as
        // -2000.
        entry.set_challengelefttime(challenger ? std::max<Millis>(0, hold->challengeendsat() - context.now) : 0);
        entry.set_challengename(challenger ? challenger->name() : "");
    }
}

// payIncome runs before the first entry is built, so the whole answer tells the state it leaves.
// One city may land in several of the lists below, as each is filled by its own test.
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
        // The guild id has to be tested first: a lord without a guild has 0, and so has a city
        // that nobody challenges, so the bare comparison would match the two.
        const bool challengesIt = gangId > 0 && info.challengeid() == gangId;
        if (info.canattack() || challengesIt) response.add_canattackcity(cityId);
        // The owner id of a county is a lord's role id, that of any other city a guild's id. Only
        // a county's owner may therefore be looked up among the lords.
        const Lord* owner = isCounty(*city) && info.ownerid() ? findRole(world, info.ownerid()) : nullptr;
        // The lord's own counties are left out here, because they go into the mycity list at the
        // end.
        const bool isGuildsCounty = owner && gangId > 0 && owner->role().gangid() == gangId && info.ownerid() != lordId;
        if ((!isCounty(*city) && gangId > 0 && info.ownerid() == gangId) || isGuildsCounty)
            response.add_alliancecity(cityId);
        if (info.challengeid() == 0) continue;
        // A challenged city goes into exactly one of two lists: the attacked ones as soon as a
        // single building's percent has dropped below 1, the declared ones while all still stand
        // at 1.
        const bool isStormed = std::ranges::any_of(info.buildingdata(), [](const auto& b) { return b.percent() < 1; });
        isStormed ? response.add_attackcity(cityId) : response.add_declarecity(cityId);
    }
    for (const int cityId : countiesOf(context.cfg, world, lordId)) response.add_mycity(cityId);
}

// Pays out the three totals kept on the role. payIncome comes first, so that the totals are read
// after the lord's income has been brought up to now.
void gainReward(Context& context, const GangCityGainRewardRequest& request, GangCityGainRewardResponse&) {
    areaOfRequest(request.areaid());
    Lord& lord = context.lord();
    payIncome(context.cfg, context.world(), lord, context.now);
    RoleData& role = *lord.mutable_role();
    grant(context.cfg, lord,
          {{tables::kIngots, role.areacitygold()},
           {tables::kSilver, role.areacitysilver()},
           {tables::kExperience, role.areacityexp()}});
    // Cleared only after the grant has read them; the other way round the lord would receive
    // nothing. Without the clearing a second request would pay the same sums again.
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

// Garrisons

/// Refuses strangers, a unit twice and one who already stands in another city of the kind.
std::vector<int> garrisonOf(const Lord& lord, const CityRow& city, const std::string& formation) {
    const std::vector<int> ids = pickedIdsOf(formation);
    std::set<int> seen;
    const RoleData& role = lord.role();
    const bool isCountyCity = isCounty(city);
    // Two parallel lists: the unit at place i of the defenders stands in the city at place i of
    // the cities. Counties and guild cities keep separate pairs, so a unit may hold one post of
    // each kind.
    const auto& defenders = isCountyCity ? role.gangpersonaldefenders() : role.gangpublicdefenders();
    const auto& cities = isCountyCity ? role.gangpersonaldefendercity() : role.gangpublicdefendercity();
    for (const int id : ids) {
        // insert reports false for an id already seen, so a formation with unit 7 twice is refused
        // at the second 7.
        require(seen.insert(id).second, "REQUEST_PARAM_INVALID");
        unitOf(lord, id);
        // The shorter length bounds the loop, so neither list is read past its end. A post in this
        // same city passes, which lets a lord save a changed garrison with units that already
        // stand there.
        for (int i = 0; i < std::min(defenders.size(), cities.size()); ++i)
            require(defenders.Get(i) != id || cities.Get(i) == city.id, "GANG_ALREADY_DEFEND");
    }
    return ids;
}

// Ownership and formation are checked before the first setGarrison, so a refused request moves
// nobody. In a county the lord picks the building himself; in a guild city the server picks it and
// the request's building is not read.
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
        // The county's other building: 3 - 1 = 2 and 3 - 2 = 1, which holds only because the
        // building was checked to be 1 or 2 above.
        const int other = 3 - request.buildingid();
        if (const Garrison* there = findGarrison(holdOf(world, city.id), lordId, other)) {
            std::vector<int> kept(there->unitids().begin(), there->unitids().end());
            // A unit posted here leaves the other building, so none defends both. With 5, 6 and 7
            // over there and 6 in the request, 5 and 7 stay.
            std::erase_if(kept, [&](int id) { return std::ranges::find(ids, id) != ids.end(); });
            setGarrison(world, lord, city.id, other, kept);
        }
        setGarrison(world, lord, city.id, request.buildingid(), ids);
    } else {
        // Unlike a county's building, a guild city's garrison can't be saved empty. The test has
        // to come before the next line, which takes the lord's standing team away.
        require(!ids.empty(), "GANG_NO_GENERAL");
        // The lord's old team leaves every building before the count, or it would weigh against
        // the building where it stood.
        for (int building = 1; building <= kCityBuildings; ++building) setGarrison(world, lord, city.id, building, {});
        // The server places a member's team where the fewest stand.
        int weakest = 1;
        // The strict comparison leaves a tie with the lower number: with 2, 1 and 1 teams on the
        // first three buildings, building 2 is chosen over 3.
        for (int building = 2; building <= kCityBuildings; ++building) {
            if (garrisonTextsOf(context.cfg, world, city.id, building).size() <
                garrisonTextsOf(context.cfg, world, city.id, weakest).size())
                weakest = building;
        }
        setGarrison(world, lord, city.id, weakest, ids);
    }
    // Runs after the last setGarrison of either branch, so that it sees the garrisons in their
    // final state.
    rebuildDefenders(context.cfg, world, lord, city.id);
    *response.mutable_cityinfo() = cityInfoFor(context, world, lord, city);
}

}  // namespace

// The war hours and the day of a guild's declaration are reckoned with this offset, so both follow
// the realm's local time.
Millis utcOffsetOf(const Context& context) {
    return context.realm.options.utcOffset;
}

// The war handlers build their city replies through here, so that all of them use the request's
// own time and the realm's offset.
protocol::CityInfo cityInfoFor(const Context& context, const World& world, const Lord& lord,
                               const tables::CityRow& city) {
    return cityInfoOf(context.cfg, world, lord, city, context.now, utcOffsetOf(context));
}

void addWarHandlers(Router& router) {
    router.on<protocol::GangWorldInfoRequest>(worldInfo);
    router.on<protocol::GangAreaInfoRequest>(areaInfo);
    router.on<protocol::GangCityGainRewardRequest>(gainReward);
    router.on<protocol::GangCityInfoRequest>(cityInfo);
    router.on<protocol::GangFormationSaveRequest>(saveGarrison);
    addWarCountyHandlers(router);
    addWarGuildCityHandlers(router);
}

// The daily reset clears the count that setOutForCounty compares with kDailyCountyAttacks.
const Feature kWar = {
    .addHandlers = addWarHandlers,
    .beginDay = [](const tables::Config&, Lord& lord) { lord.mutable_role()->set_gangcitybattlecount(0); },
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran =
        [](const tables::Config&, World& world, Lord& lord, Millis now) {
            // A county of his own, with two payouts waiting.
            constexpr int kVeteranCounty = 200204;
            // Dating the capture two payout periods back makes two payouts due, and the five
            // minutes more put the second one clearly in the past.
            takeCounty(world, kVeteranCounty, lord.role().roleid(), now - 2 * kPayoutPeriod - 5 * kMinute);
            // And the salary of a day that has gone, which comes with the world's first step.
            lord.mutable_war()->set_salaryday(0);
        },
};

}  // namespace localserver
