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
/// The warehouse: its stocks and the raids on other warehouses.
void addGuildWarehouseHandlers(Router& router);

/// Runs the guild's clock up to now: the warehouse's output of each whole hour goes into its stocks, its members live
/// that hour (`liveGuildHour`), and each whole day wears its buildings down.
void runGuildClock(Context& context, Guild& guild);
/// The hour that ends `at` for the world's lords in the guild.
void liveGuildHour(const tables::Config& cfg, World& world, Guild& guild, Millis at, Millis utcOffset);
/// Every guild's clock, as the guild list shows them.
void runGuildClocks(Context& context);

/// The offering of that index (1 to 3) at the guild's shrine: the lord pays, gains draws and the spirit experience.
void offerPrayer(const tables::Config& cfg, World& world, const Guild& guild, Lord& lord, int index);
/// What the offering of that index costs.
tables::Award offeringCost(int index);
/// 0 for a guild whose spirit has not been prayed to.
int angelLevelOf(const World& world, int guildId);

/// The caller's guild, its clock run; refuses a lord without one (GANG_NO_JOINING).
Guild& callersGuild(Context& context);
/// His authority in it; refuses a stranger (GANG_IS_NOT_MEMBER).
int authorityIn(const Guild& guild, int roleId);
/// Refuses one below `least`: GANG_IS_NOT_LEADER when only the leader may, else GANG_AUTHORITY_NOT_ENOUGH.
void requireAuthority(const Guild& guild, int roleId, int least);

}  // namespace localserver
