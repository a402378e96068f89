// What follows from the facts of a general or a siege machine: attributes, skills, power and his place in a fight.
#pragma once

#include "proto/battle_data.pb.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

/// What he wears, by equipment part; 0 is nothing.
std::array<int, tables::kEquipParts> equipmentOf(const protocol::GeneralData& general);
/// `part` is 1 to 6.
void setEquipment(protocol::GeneralData& general, int part, int equipId);

/// The unit as a snapshot shows it. Level, star, equipment and the lord's unsealing and kits make its attributes.
/// A skill opens with the general's level, at the level stored in its slot and at least 1.
protocol::GeneralData describeUnit(const tables::Config& cfg, const Lord& lord, protocol::GeneralData unit);

/// The member record of one of the lord's units, unhurt and without power.
protocol::BattleMemberData memberOf(const tables::Config& cfg, const Lord& lord, const protocol::GeneralData& unit);

/// The member record of a monster. Its `id` is the monster's too, because the fight finds the drops by it.
protocol::BattleMemberData monsterOf(const tables::Config& cfg, int monsterId, int level);

constexpr std::size_t kTeamSize = 5;
using LineUp = google::protobuf::RepeatedPtrField<protocol::BattleMemberData>;

/// The members of an army at their levels, the boss last.
LineUp armyOf(const tables::Config& cfg, int armyId);

/// An id of 0 is an empty slot. Refuses a team that is empty, too large, names someone twice or names a stranger.
LineUp lineUpOf(const tables::Config& cfg, const Lord& lord, const std::vector<int>& unitIds);

/// The five slots of a battle request.
template <class Request>
std::vector<int> teamOf(const Request& request) {
    using tables::clampedInt;
    return {clampedInt(request.generalid1()), clampedInt(request.generalid2()), clampedInt(request.generalid3()),
            clampedInt(request.generalid4()), clampedInt(request.generalid5())};
}

}  // namespace localserver
