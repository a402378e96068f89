// The game's own hours, its weather, and the random events that come and go with them.
#pragma once

#include "localserver/options.h"
#include "localserver/rules/dice.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

constexpr Millis kGameHour = 2 * kMinute;

struct Sky {
    int period = 1;   // the game hour, 1 to 12; night from 7 on
    int weather = 1;  // 1 clear, 2 rain, 3 snow
};

Sky nextHour(Sky sky, Dice& dice);

/// Opens an event that lasts three game hours, from `period` on.
protocol::AdEventData& openEvent(Lord& lord, tables::EventType type, int period, Millis now);

/// The lord's open event of that id and type, or a refusal: EVENT_NOT_FOUND for another lord's, another type's or an
/// unknown id, EVENT_HAS_CLOSE for one that has ended.
protocol::AdEventData& openEventOf(Lord& lord, int eventId, tables::EventType type);
/// The lord's event of that id and type, ended or not: the one of a fight started in time, which is fought out and
/// counts even when the event's time has run out meanwhile. Refuses EVENT_NOT_FOUND for another type's or an unknown
/// id.
protocol::AdEventData& foughtEventOf(Lord& lord, int eventId, tables::EventType type);
/// What the event holds beside its record; made empty on first use.
EventState& stateOf(Lord& lord, int eventId);
/// Milliseconds until it ends, 0 once it is over.
Millis leftTimeOf(const Lord& lord, int eventId, Millis now);
/// Ends it at once: its figure goes with the next push.
void endEvent(Lord& lord, int eventId);

/// At the start of a game hour: drops the events that have ended, but for the bully or guard event of a fight under
/// way, which stays until the fight's result has come; ends those whose time is up, and opens one that suits
/// the lord (his level, and a guild for the guard event) and that he does not have open: a kind that he has never met,
/// else the one that he met the longest ago. So a lord of level 20 in a guild meets all six within six game hours.
void moveEventsOn(Lord& lord, int period, Millis now, Dice& dice);

}  // namespace localserver
