// The parts of the guild feature beside its membership, each in a file of its own.
#pragma once

#include "localserver/game/context.h"
#include "localserver/game/router.h"

namespace localserver {

struct Guild;

/// The hall: repairs and upgrades of the five buildings.
void addGuildBuildingHandlers(Router& router);
/// The library: research and study of the eight guild skills.
void addGuildLibraryHandlers(Router& router);
/// The shrine: prayers and the prize wheel.
void addGuildShrineHandlers(Router& router);

/// Runs the guild's clock up to now: the warehouse's output of each whole hour goes into its stocks, and each whole
/// day wears its buildings down.
void runGuildClock(World& world, Guild& guild, Millis now);

/// The caller's guild, its clock run; refuses a lord without one (GANG_NO_JOINING).
Guild& callersGuild(Context& context);
/// His authority in it; refuses a stranger (GANG_IS_NOT_MEMBER).
int authorityIn(const Guild& guild, int roleId);
/// Refuses one below `least`: GANG_IS_NOT_LEADER when only the leader may, else GANG_AUTHORITY_NOT_ENOUGH.
void requireAuthority(const Guild& guild, int roleId, int least);

}  // namespace localserver
