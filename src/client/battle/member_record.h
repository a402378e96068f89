// What a unit is built from, and how a line-up from the server becomes that.
#pragma once

#include <optional>
#include <string>

#include "client/battle/battle_types.h"
#include "client/model/attributes.h"

namespace google::protobuf {
template <class Element>
class RepeatedPtrField;
}

namespace protocol {
class BattleMemberData;
}

namespace morvex {

struct SkillEntry {
    int cfgSkillId = 0;
    /// 0 for a skill that is not learnt.
    int skillLevel = 0;
    bool isActive = true;
};

struct MemberRecord {
    std::int64_t id = 0;
    int cfgId = 0;
    /// The model.
    int icon = 0;
    std::string name;
    int level = 1;
    std::optional<int> star;
    /// 1 strength, 2 agility, 3 intellect.
    int type = 0;
    /// The reach of the basic attack, in grid cells.
    double range = 0;
    /// The action order: "0" is a basic attack, "1" to "3" an active skill.
    std::string cast;
    Attributes attr;
    /// The first is the super skill, except in a summon.
    std::vector<SkillEntry> skillData;
    /// The units that it can summon.
    std::vector<MemberRecord> derivative;
    std::vector<int> usedSkill;

    BattleConfig::Side side = BattleConfig::SIDE_ATTACK;
    /// The slot, 1 to 5; 0 for a summon.
    int location = 0;
    Vec2 position;
};

using LineUp = google::protobuf::RepeatedPtrField<protocol::BattleMemberData>;

/// The members in the order of their slots, at their starting points off the field. What could not be fought with is
/// logged: a sixth member or one without its rows is left out, and an impossible attribute is replaced.
std::vector<MemberRecord> readLineUp(const LineUp& members, BattleConfig::Side side, BattleConfig::Type type);

}  // namespace morvex
