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

/// At the start of a game hour: drops the events that have ended, ends those whose time is up, and may open one that
/// suits the lord's level.
void moveEventsOn(Lord& lord, int period, Millis now, Dice& dice);

}  // namespace localserver
