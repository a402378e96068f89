// A lord as a whole: how he starts, what time does to him, and his snapshot.
#pragma once

#include "localserver/options.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

constexpr Millis kStaminaPeriod = 6 * kMinute;

/// Null for an account without a lord.
const Lord* findLord(const World& world, const std::string& passport);
Lord* findLord(World& world, const std::string& passport);
bool isNameTaken(const World& world, const std::string& name);

/// Founds a lord with the general whose picture he chose and two more. Refuses a taken name, a figure that is not on
/// offer, and a second lord for one account.
Lord& addLord(const tables::Config& cfg, World& world, const std::string& passport, const std::string& name, int figure,
              Millis now);

/// Stamina comes back by itself up to here; gifts may go beyond.
int staminaCap(const Lord& lord);

/// Gives him the stamina of the time that has passed, and fresh daily counts on a new day.
void catchUp(const tables::Config& cfg, Lord& lord, Millis now, Millis utcOffset);

protocol::RoleData snapshotOf(const tables::Config& cfg, const Lord& lord, Millis now);

}  // namespace localserver
