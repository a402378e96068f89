#include "rules/armory.h"

#include <algorithm>

#include "tables/config.h"

namespace rules {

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

}  // namespace rules
