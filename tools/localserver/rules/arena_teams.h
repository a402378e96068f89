// The teams of the arena: those that its tables play, and those that a lord names, rebuilt from his own roster.
#pragma once

#include "localserver/options.h"
#include "localserver/rules/units.h"

namespace localserver {

/// The members of a team that the tables play, at their rows' figures; their ids count up from `firstId`.
LineUp lineUpOfMembers(const tables::Config& cfg, const ArenaTeam& team, int firstId);

/// The line-up text of a card for a team that no lord owns: {cfgId, quality, level} for each member.
std::string cardTextOf(const LineUp& members);

/// The lord's own generals that a team text names, each once, at most five, in the text's order. Anything else in the
/// text is ignored: what he sends to be fought or shown is rebuilt from his roster.
ArenaTeam ownTeamOf(const Lord& lord, const std::string& text);
/// The ids of his strongest generals, for a lord who has saved no defence team.
std::vector<int> strongestOf(const tables::Config& cfg, const Lord& lord);

/// "3分钟", "2小时", "5天": how long ago, as the records show it.
std::string agoText(Millis then, Millis now);

/// Keeps the newest records, the newest first.
void addRecord(google::protobuf::RepeatedPtrField<ArenaRecord>& records, ArenaRecord record);

}  // namespace localserver
