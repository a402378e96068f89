// What the team picker asks of the guild: the helpers on offer, and a general back from his garrison.
#include "localserver/handlers/handlers.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/teams.h"
#include "proto/gang_guard.pb.h"

namespace localserver {
namespace {

using namespace protocol;

void initAllGuard(Context& context, const GangInitAllGuardRequest&, GangInitAllGuardResponse& response) {
    const Lord& lord = context.lord();
    require(lord.role().gangid() > 0, "GANG_NO_JOINING");
    for (const auto& [master, general] : guardsOfGuild(context.view(), lord)) {
        GeneralData& helper = *response.add_generaldata() = describeUnit(context.cfg, *master, *general);
        helper.set_type(static_cast<int>(tables::UnitType::kHelper));
        response.add_mastername(master->role().name());
        if (master == &lord) response.add_deadlist(general->id());
    }
}

void recallCity(Context& context, const GangRecallCityRequest& request, GangRecallCityResponse&) {
    RoleData& role = context.role();
    const bool isCounty = request.citytype() == 1;
    auto& defenders = isCounty ? *role.mutable_gangpersonaldefenders() : *role.mutable_gangpublicdefenders();
    auto& cities = isCounty ? *role.mutable_gangpersonaldefendercity() : *role.mutable_gangpublicdefendercity();
    const auto place = std::ranges::find(defenders, request.generalid()) - defenders.begin();
    require(place < std::min(defenders.size(), cities.size()), "GENERAL_NOT_FOUND");
    defenders.erase(defenders.begin() + place);
    cities.erase(cities.begin() + place);
    dropFromGarrisons(context.world(), role.roleid(), request.generalid());
}

}  // namespace

void addGangGuardHandlers(Router& router) {
    router.on<GangInitAllGuardRequest>(initAllGuard);
    router.on<GangRecallCityRequest>(recallCity);
}

}  // namespace localserver
