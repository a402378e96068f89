// The armory: its level, and the siege machines made and recycled there.
#include <cstdint>

#include "proto/material.pb.h"

#include "localserver/handlers/generals_parts.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/forge.h"
#include "localserver/rules/holdings.h"
#include "rules/armory.h"

namespace localserver {
namespace {

using namespace protocol;

// The row of the present level holds the price of leaving it, so the merit is spent before the
// level goes up. The next row must exist too: with rows up to 10, a lord at level 10 is refused
// although his own row is found.
void armoryUp(Context& context, const ArmoryUpRequest&, ArmoryUpResponse&) {
    RoleData& role = context.role();
    const tables::ArmoryRow* row = context.cfg.armory.find(role.materiallevel());
    require(row && context.cfg.armory.find(role.materiallevel() + 1), "ARMORY_LEVEL_FULL");
    spend(context.lord(), {tables::kWarMerit, row->achievement});
    role.set_materiallevel(role.materiallevel() + 1);
}

void makeMaterial(Context& context, const MakeMaterialRequest& request, MakeMaterialResponse&) {
    const tables::MaterialRow* machine = context.cfg.material.find(request.cfgmaterialid());
    require(machine, "REQUEST_PARAM_INVALID");
    // Being in the table is not enough; the machine must also be among those that the present
    // armory level can make.
    const std::vector<int> makeable = rules::makeableMachines(context.cfg, context.role().materiallevel());
    require(std::ranges::find(makeable, machine->id) != makeable.end(), "LEVEL_NOT_REACH");
    Lord& lord = context.lord();
    // A machine has two prices, an item and war merit, and one request makes one machine.
    spend(lord, {machine->item1, machine->num1});
    spend(lord, {tables::kWarMerit, machine->achievement});
    grant(context.cfg, lord, {machine->id, 1});
}

void recycleMaterial(Context& context, const RecycleMaterialRequest& request, RecycleMaterialResponse&) {
    const tables::MaterialRow* machine = context.cfg.material.find(request.cfgmaterialid());
    require(machine, "REQUEST_PARAM_INVALID");
    Lord& lord = context.lord();
    // This is a separate list of unit ids, so it stays valid while the roster shrinks below. Its
    // size is the upper limit handed to statedCount, which keeps the loop within the list.
    const std::vector<int> free = freeMachines(lord, machine->id);
    const int count = statedCount(request.count(), static_cast<int>(free.size()));
    auto& roster = *lord.mutable_role()->mutable_generalsdata();
    for (int i = 0; i < count; ++i) {
        // Machines sit in the same roster as the generals. Each one is looked up by id anew,
        // because every erasure shifts the positions behind it.
        const auto unit = std::ranges::find(roster, free[i], &GeneralData::id);
        roster.erase(unit);
    }
    // The merit for the whole count is paid in one grant, at the rate that recycledMerit derives
    // from the cost in merit.
    grant(context.cfg, lord,
          priceOf({tables::kWarMerit, static_cast<std::int64_t>(rules::recycledMerit(machine->achievement))}, count));
}

}  // namespace

void addArmoryHandlers(Router& router) {
    router.on<ArmoryUpRequest>(armoryUp);
    router.on<MakeMaterialRequest>(makeMaterial);
    router.on<RecycleMaterialRequest>(recycleMaterial);
}

}  // namespace localserver
