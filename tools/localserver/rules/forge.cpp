#include "localserver/rules/forge.h"

#include <algorithm>

namespace localserver {
namespace {

constexpr int kLesserBook = 10021;
constexpr int kGreaterBook = 10022;
constexpr int kKitSilverUnit = 500;

bool contains(const google::protobuf::RepeatedField<std::int64_t>& ids, std::int64_t id) {
    return std::ranges::find(ids, id) != ids.end();
}

}  // namespace

SkillStep skillStepOf(int slot, int baseLevel, int generalLevel) {
    constexpr struct {
        int book, perLevel, capBelow;
    } kSlots[] = {{kLesserBook, 1, 0}, {kLesserBook, 2, 0}, {kGreaterBook, 2, 15}, {kGreaterBook, 5, 30}};
    const auto& row = kSlots[std::clamp(slot, 1, 4) - 1];
    return {row.book, baseLevel * row.perLevel, generalLevel - row.capBelow};
}

std::vector<int> makeableMachines(const tables::Config& cfg, int armoryLevel) {
    std::vector<int> machines;
    for (int level = 1; level <= armoryLevel; ++level) {
        const tables::ArmoryRow* row = cfg.armory.find(level);
        if (!row) continue;
        for (const int id : row->materialIds) {
            const tables::MaterialRow* machine = id != 0 ? cfg.material.find(id) : nullptr;
            if (!machine) continue;
            const auto sameLine = std::ranges::find_if(
                machines, [&](int other) { return cfg.material.at(other).feature == machine->feature; });
            if (sameLine != machines.end()) {
                *sameLine = id;
            } else {
                machines.push_back(id);
            }
        }
    }
    return machines;
}

std::vector<int> freeMachines(const Lord& lord, int cfgId) {
    const protocol::RoleData& role = lord.role();
    std::vector<int> free;
    for (const protocol::GeneralData& unit : role.generalsdata()) {
        if (unit.type() != static_cast<int>(tables::UnitType::kMachine) || unit.cfgid() != cfgId) continue;
        if (contains(role.gangpersonaldefenders(), unit.id()) || contains(role.gangpublicdefenders(), unit.id()))
            continue;
        free.push_back(unit.id());
    }
    return free;
}

int kitComposeCost(int productLevel) {
    return kKitSilverUnit * productLevel * productLevel;
}

}  // namespace localserver
