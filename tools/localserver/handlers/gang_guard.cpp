// The guild's generals on duty: the guards for hire, each lord's own guard, and generals back from their garrisons.
#include <fmt/format.h>

#include "localserver/handlers/handlers.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"
#include "proto/gang_guard.pb.h"
#include "rules/guild.h"

namespace localserver {
namespace {

using namespace protocol;

// Generals and master names are filled in step, so the same position in both lists belongs
// together. Each general is described by his own master's data and then marked as a helper,
// whatever his type was.
void initAllGuard(Context& context, const GangInitAllGuardRequest&, GangInitAllGuardResponse& response) {
    const Lord& lord = context.lord();
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    for (const auto& [master, general] : guardsOfGuild(context.view(), lord)) {
        GeneralData& helper = *response.add_generaldata() = describeUnit(context.cfg, *master, *general);
        helper.set_type(static_cast<int>(tables::UnitType::kHelper));
        response.add_mastername(master->role().name());
        // The lord's own guard is listed with the others, but his id also goes on this second
        // list.
        if (master == &lord) response.add_deadlist(general->id());
    }
}

// Defenders and their cities are two parallel lists, and a general's position in one is the key to
// the other. City type 1 picks the county pair, any other value the public pair.
void recallCity(Context& context, const GangRecallCityRequest& request, GangRecallCityResponse&) {
    RoleData& role = context.role();
    const bool isCounty = request.citytype() == 1;
    auto& defenders = isCounty ? *role.mutable_gangpersonaldefenders() : *role.mutable_gangpublicdefenders();
    auto& cities = isCounty ? *role.mutable_gangpersonaldefendercity() : *role.mutable_gangpublicdefendercity();
    const auto place = std::ranges::find(defenders, request.generalid()) - defenders.begin();
    // A general who is not found gets the position past the end and fails here. Taking the shorter
    // list also keeps both erasures in range if the lengths differ.
    require(place < std::min(defenders.size(), cities.size()), "GENERAL_NOT_FOUND");
    // Both lists lose the same position: recalling 12 from 11, 12, 13 removes the second defender
    // and the second city, and the rest stay paired.
    defenders.erase(defenders.begin() + place);
    cities.erase(cities.begin() + place);
    // The posting is also held in the world's garrisons, so it must be removed there too or the
    // general would still stand in the city.
    dropFromGarrisons(context.world(), role.roleid(), request.generalid());
}

// The lord's own guard, who earns silver for his time on duty

constexpr Millis kLongestPaidDuty = 24 * 60 * kMinute;

// Pay stops growing after a day, so 30 hours count as 24. A start time later than now counts as no
// duty rather than a negative one.
Millis dutyOf(const Lord& lord, Millis now) {
    return std::clamp<Millis>(now - lord.war().guardsince(), 0, kLongestPaidDuty);
}

/// What the hall tells of the barracks: (level + 1) x 200 silver for each 30 minutes, paid by the minute.
int earnedBy(const World& world, const Lord& lord, Millis duty) {
    // A lord whose guild is not found is paid at the rate of barracks level 0.
    const Guild* guild = findGuild(world, lord.role().gangid());
    const int barracks = guild ? levelOf(*guild, kBarracks) : 0;
    // Whole minutes are multiplied before the division by 30, so short duty is paid as well: at
    // level 2 the rate is 600, and 7 minutes earn 600 * 7 / 30 = 140. Begun minutes are dropped.
    return static_cast<int>(rules::guardPayPerHalfHour(barracks) * (duty / kMinute) / 30);
}

// Hours appear from 60 minutes on: 45 minutes is written as minutes alone, 125 as 2 hours and 5
// minutes.
std::string dutyText(Millis duty) {
    const Millis minutes = duty / kMinute;
    if (minutes < 60) return fmt::format("{}分钟", minutes);
    return fmt::format("{}小时{}分钟", minutes / 60, minutes % 60);
}

// Copies just the id, table id, star and level; the other fields of the general stay unset in the
// reply.
GeneralData guardRecordOf(const GeneralData& general) {
    GeneralData record;
    record.set_id(general.id());
    record.set_cfgid(general.cfgid());
    record.set_star(general.star());
    record.set_level(general.level());
    return record;
}

void initMyGuard(Context& context, const GangInitMyGuardRequest&, GangInitMyGuardResponse& response) {
    const Lord& lord = context.lord();
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    const GeneralData* guard = findUnit(lord, lord.guardid());
    // Id 0 tells the client that there is no guard. Setting it also makes the message present in
    // the reply, which it would not be if left untouched.
    response.mutable_generaldata()->set_id(0);
    if (!guard) return;
    *response.mutable_generaldata() = guardRecordOf(*guard);
    const Millis duty = dutyOf(lord, context.now);
    response.set_money(earnedBy(context.view(), lord, duty));
    response.set_time(dutyText(duty));
}

void addGuard(Context& context, const GangAddGuardRequest& request, GangAddGuardResponse& response) {
    Lord& lord = context.lord();
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    // Tests for the unit and not for a stored id, so an id whose general has left the roster does
    // not block a new guard.
    require(!findUnit(lord, lord.guardid()), "GANG_ALREADY_DEFEND");
    const GeneralData& general = unitOf(lord, request.generalid());
    require(general.type() == static_cast<int>(tables::UnitType::kGeneral), "GANG_NO_GENERAL");
    lord.set_guardid(general.id());
    // Pay is counted from this moment, so the start time must be set together with the guard id.
    lord.mutable_war()->set_guardsince(context.now);
    *response.mutable_generaldata() = guardRecordOf(general);
}

void recallGuard(Context& context, const GangRecallGuardRequest&, GangRecallGuardResponse& response) {
    Lord& lord = context.lord();
    const GeneralData* guard = findUnit(lord, lord.guardid());
    require(guard, "GANG_GUARD_NOT_FOUND");
    // The pay is worked out before the start time is cleared, as it depends on it. Clearing both
    // fields afterwards ends the duty, so the same hours are not paid again.
    const int money = earnedBy(context.view(), lord, dutyOf(lord, context.now));
    grant(context.cfg, lord, {tables::kSilver, money});
    lord.clear_guardid();
    lord.mutable_war()->clear_guardsince();
    response.set_money(money);
}

/// The cities of his guild, which he may garrison from the barracks.
void allCityInfo(Context& context, const GangAllCityInfoRequest&, GangAllCityInfoResponse& response) {
    const Lord& lord = context.lord();
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    for (const CityHold& hold : context.view().society().cities()) {
        const tables::CityRow* city = context.cfg.city.find(hold.cityid());
        // Passes over holds whose city is not in the table, counties, and cities of other owners.
        if (!city || isCounty(*city) || hold.ownerid() != lord.role().gangid()) continue;
        GarrisonCityData& entry = *response.add_mycity();
        entry.set_cityid(hold.cityid());
        *entry.mutable_buildingdata() =
            cityInfoOf(context.cfg, context.view(), lord, *city, context.now, context.realm.options.utcOffset)
                .buildingdata();
    }
}

}  // namespace

void addGangGuardHandlers(Router& router) {
    router.on<GangInitAllGuardRequest>(initAllGuard);
    router.on<GangRecallCityRequest>(recallCity);
    router.on<GangInitMyGuardRequest>(initMyGuard);
    router.on<GangAddGuardRequest>(addGuard);
    router.on<GangRecallGuardRequest>(recallGuard);
    router.on<GangAllCityInfoRequest>(allCityInfo);
}

}  // namespace localserver
