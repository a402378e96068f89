// The units of the first battle, which come from the script and not from the server.
#pragma once

#include "client/battle/member_record.h"

namespace morvex {

/// One row of a scripted line-up.
struct ScriptedUnit {
    int cfgId;
    int icon;
    const char* name;
    /// 0 for a siege machine or a building.
    int type;
    double range;
    const char* cast;
    std::vector<SkillEntry> skillData;
    Vec2 position;
    double hp;
    double power;
    /// Physical and magic alike.
    double attack;
    double atkSpeed;
};

std::vector<MemberRecord> toRecords(const std::vector<ScriptedUnit>& rows);

}  // namespace morvex
