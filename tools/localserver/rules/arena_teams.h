// The teams of the arena: those that the server plays, and those that a lord stores, rebuilt from his own roster.
#pragma once

#include "localserver/options.h"
#include "localserver/rules/units.h"

namespace localserver {

/// The members of a team that the server plays, at their rows' figures; their ids count up from `firstId`.
LineUp lineUpOfMembers(const tables::Config& cfg, const ArenaTeam& team, int firstId);
/// A lord's stored team as it fights. Generals whom he no longer has are left out.
LineUp lineUpOfUnits(const tables::Config& cfg, const Lord& lord, const ArenaTeam& team);
/// The members' power, as their cards show it.
int powerOf(const tables::Config& cfg, const Lord& lord, const ArenaTeam& team);
int powerOfMembers(const tables::Config& cfg, const ArenaTeam& team);

/// The line-up text of an opponent's card: {cfgId, quality, level} for each member.
std::string cardTextOf(const LineUp& members);

/// The lord's own generals that a stored team text names, each once, at most five, in the text's order. Anything
/// else in the text is ignored: what others are shown of his team is rebuilt from his roster.
ArenaTeam ownTeamOf(const Lord& lord, const std::string& text);
/// His strongest generals, for a lord who has saved no team.
ArenaTeam strongestOf(const tables::Config& cfg, const Lord& lord);

/// "3分钟", "2小时", "5天": how long ago, as the records show it.
std::string agoText(Millis then, Millis now);

/// Keeps the newest records, the newest first.
void addRecord(google::protobuf::RepeatedPtrField<ArenaRecord>& records, ArenaRecord record);

}  // namespace localserver
