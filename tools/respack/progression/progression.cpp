// The tables that follow from a formula: levels, unsealing, siege machines, the armory and recommended equipment.
#include <nlohmann/json.hpp>

#include "respack/core/generator.h"

namespace respack {
namespace {

constexpr int kTopLevel = 75;
constexpr int kMachineLevels = 7;
constexpr int kArmoryLevels = 22;
constexpr int kArmorySlots = 6;
const std::string kMachineLines = "tables/progression/machines.json";

/// The rows 1 to `count`.
Json ladder(int count, const std::function<Json(int)>& rowOf) {
    Json table;
    for (int level = 1; level <= count; ++level) table[std::to_string(level)] = rowOf(level);
    return table;
}

/// A stage pays its stamina as experience, and the campaign is to carry a lord past level 30. Then it gets steep.
Json experience(Sources&) {
    return ladder(kTopLevel, [](int level) -> Json {
        // Zero up to level 31, so the steep part starts at 32: level 31 gives 64 for playerExp,
        // level 33 gives 68 + 3 * 4 = 80.
        const int late = std::max(0, level - 31);
        return {{"playerExp", 2 * level + 2 + 3 * late * late}, {"generalExp", 2 * level * level + 10 * level}};
    });
}

Json unsealing(Sources&) {
    return ladder(kTopLevel, [](int level) -> Json {
        return {{"addProperty", level / 100.0}, {"money", 500 * level + 20 * level * level}, {"num", 1 + level / 3}};
    });
}

Json machineAt(const Json& line, int level) {
    Json row = line;
    row.erase("armory");
    row.erase("names");
    // Level 1 takes the first name, and a list with fewer than seven names throws.
    if (line.contains("names")) row["name"] = line.at("names").at(level - 1);
    // Ids run on from the line's own, 100 covering 100 to 106, so lines with ids less than seven
    // apart would replace each other's rows.
    row["id"] = line.at("id").get<int>() + level - 1;
    row["level"] = level;
    row["feature"] = line.at("id");
    row["icon"] = line.at("figure");
    // Each level its own picture; the model, which fights, is the same for all.
    row["picture"] = fmt::format("icon/machine/{}.png", row.at("id").get<int>());
    row["num1"] = 2 * level;
    row["achievement"] = 100 * level * level;
    // Multiplied before the whole-number division, so rounding down comes last: level 1 keeps the
    // value, and 10 becomes 10 * 7 / 4 = 17 at level 2.
    for (const char* value : {"hp", "att", "armor"}) row[value] = line.at(value).get<int>() * (3 * level + 1) / 4;
    return row;
}

Json machines(Sources& sources) {
    Json table;
    for (const Json& line : sources.readJson(kMachineLines)) {
        for (int level = 1; level <= kMachineLevels; ++level) {
            const Json row = machineAt(line, level);
            table[row.at("id").dump()] = row;
        }
    }
    return table;
}

Json armory(Sources& sources) {
    std::map<int, std::vector<int>> unlocked;
    for (const Json& line : sources.readJson(kMachineLines)) {
        if (!line.contains("armory")) continue;
        // The pair is the armory level of the line's first machine and the distance to the next:
        // [2, 3] unlocks at 2, 5, 8 and so on to 20.
        const auto [first, distance] = line.at("armory").get<std::pair<int, int>>();
        for (int i = 0; i < kMachineLevels; ++i) unlocked[first + i * distance].push_back(line.at("id").get<int>() + i);
    }
    return ladder(kArmoryLevels, [&](int level) {
        Json row = {{"level", level}, {"achievement", 50 * level * (level + 3)}};
        std::vector<int>& ids = unlocked[level];
        // Checked before the resize, which would cut off surplus ids unnoticed. The resize also
        // fills free slots with 0, so each row has all six fields.
        if (std::ssize(ids) > kArmorySlots) throw std::runtime_error("too many machines at one armory level");
        ids.resize(kArmorySlots);
        for (int i = 0; i < kArmorySlots; ++i) row[fmt::format("materialId{}", i + 1)] = ids[i];
        return row;
    });
}

/// Everything a general may wear is recommended, in the order of the equipment table: weakest first.
Json recommendedEquipment(Sources& sources) {
    constexpr std::array kParts = {"weapon", "cap", "clothes", "shoes", "ornament", "treasure"};
    // Indexed by the job of a piece, each text holds the general types that may wear it: job 0
    // fits 1, 2 and 3, job 4 fits 1 and 2.
    constexpr std::array<std::string_view, 7> kTypesOfJob = {"123", "1", "2", "3", "12", "13", "23"};
    const Json equipment = sources.readJson("tables/cfg_equip.json");
    Json table;
    for (const Json& general : sources.readJson("tables/cfg_general.json")) {
        std::map<std::string, std::string> lists;
        for (const Json& piece : equipment) {
            if (kTypesOfJob.at(piece.at("job")).find(general.at("type").dump()) == std::string::npos) continue;
            // Parts count from 1, and one outside 1 to 6 throws. A part with no fitting piece gets
            // no key in the row.
            std::string& list = lists[kParts.at(piece.at("part").get<int>() - 1)];
            list += (list.empty() ? "" : ";") + piece.at("id").dump();
        }
        table[general.at("id").dump()] = lists;
    }
    return table;
}

void planProgression(Plan& plan) {
    const std::pair<std::string, Json (*)(Sources&)> tables[] = {
        {"cfg/cfg_exp.json", experience},
        {"cfg/cfg_equip_strengthen.json", unsealing},
        {"cfg/cfg_material.json", machines},
        {"cfg/cfg_armory.json", armory},
        {"cfg/cfg_right_equip.json", recommendedEquipment},
    };
    for (const auto& table : tables) {
        // The pair is captured by value, since the array is gone once this function returns. Each
        // table is built only when its job runs.
        plan.add({.name = table.first,
                  .run = [=](Workshop& workshop) { workshop.write(table.first, table.second(workshop).dump()); }});
    }
}

const Generator kProgression("progression", planProgression);

}  // namespace
}  // namespace respack
