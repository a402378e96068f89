/*
 * Picks from the roster the machines of one kind whose ids stand in neither of the lord's two
 * lists of guild defenders, personal or public.
 */
#include "localserver/rules/forge.h"

#include <algorithm>

namespace localserver {
namespace {

bool contains(const google::protobuf::RepeatedField<std::int64_t>& ids, std::int64_t id) {
    return std::ranges::find(ids, id) != ids.end();
}

}  // namespace

std::vector<int> freeMachines(const Lord& lord, int cfgId) {
    const protocol::RoleData& role = lord.role();
    std::vector<int> free;
    for (const protocol::GeneralData& unit : role.generalsdata()) {
        // The type is checked along with the kind, so that no general is ever offered.
        if (unit.type() != static_cast<int>(tables::UnitType::kMachine) || unit.cfgid() != cfgId) continue;
        if (contains(role.gangpersonaldefenders(), unit.id()) || contains(role.gangpublicdefenders(), unit.id()))
            continue;
        free.push_back(unit.id());
    }
    return free;
}

}  // namespace localserver
