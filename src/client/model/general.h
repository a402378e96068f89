// An entry of the lord's roster, a general or a siege machine, and its skills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/model/attributes.h"
#include "tables/ids.h"

namespace protocol {
class GeneralData;
class SkillData;
}  // namespace protocol

namespace tables {
class Config;
}

namespace morvex {

struct Skill {
    Skill() = default;
    explicit Skill(const protocol::SkillData& data);

    int cfgSkillId = 0;
    int skillLevel = 0;  // extra levels included; 0 while the skill is not open
    int exSkillLevel = 0;
    bool isActive = true;
};

struct General {
    General() = default;
    explicit General(const protocol::GeneralData& data);

    /// Whether he can take no more experience under a lord of that level.
    bool checkExpFull(int lordLevel, const tables::Config& cfg) const;
    /// What he wears in an equipment part, or 0. Any number but 1 to 5 means the treasure.
    int equipOf(int part) const;

    std::int64_t id = 0;
    std::string name;
    int star = 1;
    int level = 1;
    int cfgGeneralId = 0;  // of `cfg_general`, or of `cfg_material` for a machine
    tables::UnitType type = tables::UnitType::kNone;
    std::int64_t exp = 0;
    std::int64_t power = 0;
    int equip_weapon = 0;
    int equip_hat = 0;
    int equip_clothes = 0;
    int equip_shows = 0;
    int equip_jewelry = 0;
    int equip_assist = 0;
    Attributes attr;
    std::vector<Skill> skills;
};

}  // namespace morvex
