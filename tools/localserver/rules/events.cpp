/*
 * Runs the twelve-hour game clock and the weather, and brings random events to a lord and takes
 * them away again. An event is a record in his role data, which the client sees, plus an
 * `EventState` in his recruit data with its closing time; the two share one id. `moveEventsOn`
 * drives it: it drops old events, ends those whose time is up, then has `dueKind` choose a kind
 * and `openEvent` write it. Ending only sets a status, and the record itself goes on a later pass.
 * Request code reaches events through the lookups by id, which refuse ids that do not fit.
 */
#include "localserver/rules/events.h"

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"

namespace localserver {
namespace {

using tables::EventType;

constexpr int kHoursOfADay = 12;
constexpr int kEventHours = 3;
// The chance of a fresh draw, not of a different sky: the draw may land on the weather that is
// already there.
constexpr double kWeatherChangeChance = 0.4;
// Repeated values weight the draw towards the lower numbers.
constexpr std::array kWeathers = {1, 1, 1, 2, 2, 3};

// One row for each kind. `lordLevel` is the least level at which `suits` lets the kind come; the
// fields after it are copied into the record by `openEvent`.
struct EventKind {
    EventType type;
    int lordLevel;
    int figure;
    const char* position;
    const char* name;
    const char* desc;
};

// A lord of level 10 can meet two kinds, from 15 on three, from 20 on five, and the guard event as
// a sixth once he is in a guild. `openEvent` throws for a type without a row here.
constexpr EventKind kEventKinds[] = {
    {EventType::kMysteryMerchant, 10, 0, "0,0", "神秘商人", "一位|#r神秘商人|来到城中，\\n带来了难得一见的货物。"},
    {EventType::kBully, 10, 3007, "556,112", "街头恶霸", "有|#r恶霸|在街头欺压百姓，\\n请主公派一员武将教训他。"},
    {EventType::kGeneralForSale, 15, 1003, "298,112", "壮士投主", "一位|#r壮士|流落城中，\\n正等待明主赏识。"},
    {EventType::kBossAttack, 20, 1021, "860,360", "魔王来袭", "|#r吕布|率西凉铁骑来犯，\\n请主公前往世界地图迎敌。"},
    {EventType::kGuard, 20, 0, "0,0", "守卫帮派", "一伙|#r山贼|闯入了帮派驻地，\\n请主公速去清剿。"},
    {EventType::kTreasureCave, 20, 0, "280,170", "藏宝山洞", "探子发现了一处|#r藏宝洞|，\\n请主公前往世界地图寻宝。"},
};

// Hours run from 1 to 12, so the sum is taken from zero and shifted back: three hours after 11 is
// (10 + 3) % 12 + 1 = 2.
int hourAfter(int period, int hours) {
    return (period - 1 + hours) % kHoursOfADay + 1;
}

// Adding twelve before the remainder keeps the difference from going negative past the turn of the
// clock. An event from hour 11 gives 2 in hour 1 and still lasts; in hour 2 it gives 3 and is
// over.
bool lastsInto(const protocol::AdEventData& event, int period) {
    return (period - event.stime() + kHoursOfADay) % kHoursOfADay < kEventHours;
}

// An ended record does not count as open, so a kind may come again while its old record still
// waits to be dropped.
bool suits(const Lord& lord, const EventKind& kind) {
    const bool isOpen = std::ranges::any_of(lord.role().adevent(), [&](const protocol::AdEventData& event) {
        return event.type() == static_cast<int>(kind.type) && event.status() != tables::kEventEnded;
    });
    const bool lacksGuild = kind.type == EventType::kGuard && lord.role().gangid() == 0;
    return !isOpen && !lacksGuild && lord.role().level() >= kind.lordLevel;
}

/// Of the kinds that suit him, one that he has never met, else the one that he met the longest ago; so that every
/// kind comes round within a few game hours.
std::optional<EventType> dueKind(Lord& lord, Dice& dice) {
    // The kinds he has met, oldest first. A kind appears once at most, since it is erased before
    // it is added again at the back.
    const auto& turns = lord.recruit().eventturns();
    std::vector<EventType> unmet;
    std::optional<EventType> longestAgo;
    // One past the last index, so that the first suitable kind found in the list is always
    // earlier.
    std::ptrdiff_t earliest = turns.size();
    for (const EventKind& kind : kEventKinds) {
        if (!suits(lord, kind)) continue;
        const auto met = std::ranges::find(turns, static_cast<int>(kind.type));
        if (met == turns.end()) {
            unmet.push_back(kind.type);
        } else if (met - turns.begin() < earliest) {
            earliest = met - turns.begin();
            longestAgo = kind.type;
        }
    }
    const std::optional<EventType> due = unmet.empty() ? longestAgo : std::optional(dice.pick(unmet));
    // Nothing suits him, for example because he is below level 10 or has all his kinds open. The
    // turns stay as they were.
    if (!due) return {};
    auto& kept = *lord.mutable_recruit()->mutable_eventturns();
    // Moves the kind to the back. With the turns bully, cave, guard, all suitable and none unmet,
    // the bully is chosen and the turns become cave, guard, bully.
    kept.erase(std::remove(kept.begin(), kept.end(), static_cast<int>(*due)), kept.end());
    kept.Add(static_cast<int>(*due));
    return due;
}

}  // namespace

Sky nextHour(Sky sky, Dice& dice) {
    return {hourAfter(sky.period, 1), dice.chance(kWeatherChangeChance) ? dice.pick(kWeathers) : sky.weather};
}

// Does not check level, guild or whether the kind is already open; `dueKind` has done so for the
// hourly events.
protocol::AdEventData& openEvent(Lord& lord, EventType type, int period, Millis now) {
    const EventKind* kind = std::ranges::find(kEventKinds, type, &EventKind::type);
    if (kind == std::end(kEventKinds)) throw std::invalid_argument("no such kind of event");
    protocol::AdEventData& event = *lord.mutable_role()->add_adevent();
    event.set_id(nextId(lord));
    event.set_type(static_cast<int>(type));
    event.set_status(1);
    event.set_figure(kind->figure);
    event.set_position(kind->position);
    event.set_roleid(lord.role().roleid());
    event.set_name(kind->name);
    event.set_desc(kind->desc);
    event.set_stime(period);
    // The first hour in which it no longer runs: opened in hour 11, it ends at 2, in step with
    // `lastsInto`.
    event.set_etime(hourAfter(period, kEventHours));
    EventState& state = *lord.mutable_recruit()->add_events();
    state.set_id(event.id());
    // Three game hours of two minutes each, so six real minutes from now. `moveEventsOn` goes by
    // this time rather than by `etime` when the state exists.
    state.set_closesat(now + kEventHours * kGameHour);
    if (type == EventType::kMysteryMerchant)
        lord.set_shop3closesat(std::max(lord.shop3closesat(), now + kEventHours * kGameHour));
    // The merchant's shop closes with his event, but a later closing time that the lord already
    // has is kept.
    return event;
}

protocol::AdEventData& openEventOf(Lord& lord, int eventId, EventType type) {
    auto& events = *lord.mutable_role()->mutable_adevent();
    const auto event = std::ranges::find(events, eventId, &protocol::AdEventData::id);
    // The test for the end must stand first, because the second half reads the record.
    require(event != events.end() && event->type() == static_cast<int>(type), "EVENT_NOT_FOUND");
    require(event->status() != tables::kEventEnded, "EVENT_HAS_CLOSE");
    return *event;
}

protocol::AdEventData& foughtEventOf(Lord& lord, int eventId, EventType type) {
    auto& events = *lord.mutable_role()->mutable_adevent();
    const auto event = std::ranges::find(events, eventId, &protocol::AdEventData::id);
    require(event != events.end() && event->type() == static_cast<int>(type), "EVENT_NOT_FOUND");
    return *event;
}

// Matches by id alone and does not check that the lord has such an event, so callers look the
// event up first if the id comes from a request.
EventState& stateOf(Lord& lord, int eventId) {
    auto& states = *lord.mutable_recruit()->mutable_events();
    const auto state = std::ranges::find(states, eventId, &EventState::id);
    if (state != states.end()) return *state;
    EventState& made = *states.Add();
    made.set_id(eventId);
    return made;
}

// Creates no state, unlike `stateOf`: an unknown id simply counts as over.
Millis leftTimeOf(const Lord& lord, int eventId, Millis now) {
    const auto& states = lord.recruit().events();
    const auto state = std::ranges::find(states, eventId, &EventState::id);
    return state == states.end() ? 0 : std::max<Millis>(state->closesat() - now, 0);
}

// Only marks the record, so references to it stay valid; an unknown id changes nothing.
void endEvent(Lord& lord, int eventId) {
    for (protocol::AdEventData& event : *lord.mutable_role()->mutable_adevent()) {
        if (event.id() == eventId) event.set_status(tables::kEventEnded);
    }
}

// The order matters. Ended events are dropped before new ones are marked, so an event that runs
// out now is still sent once as ended and goes at the next call. The new event is opened last, so
// that a kind which has just ended can be drawn again.
void moveEventsOn(Lord& lord, int period, Millis now, Dice& dice) {
    auto& events = *lord.mutable_role()->mutable_adevent();
    // A bully or a guard event whose fight is under way stays, ended, until the fight's result has come. A boss fight
    // names its finder's event, which lives in the world.
    const int fought = lord.recruit().fight().has_ownerid() ? 0 : lord.recruit().fight().eventid();
    const auto isGoing = [&](const protocol::AdEventData& event) {
        const bool isFought = event.id() == fought && (event.type() == static_cast<int>(EventType::kBully) ||
                                                       event.type() == static_cast<int>(EventType::kGuard));
        return event.status() == tables::kEventEnded && !isFought;
    };
    events.erase(std::remove_if(events.begin(), events.end(), isGoing), events.end());
    auto& states = *lord.mutable_recruit()->mutable_events();
    // Runs after the records are erased, so that a state leaves together with its event, and that
    // of a fought event stays with it.
    const auto isGone = [&](const EventState& state) {
        return std::ranges::count(events, state.id(), &protocol::AdEventData::id) == 0;
    };
    states.erase(std::remove_if(states.begin(), states.end(), isGone), states.end());
    for (protocol::AdEventData& event : events) {
        const bool hasState = std::ranges::count(states, event.id(), &EventState::id) > 0;
        // The closing time decides where there is a state; a record without one is judged by game
        // hours alone.
        const bool isOver = hasState ? leftTimeOf(lord, event.id(), now) == 0 : !lastsInto(event, period);
        if (isOver) event.set_status(tables::kEventEnded);
    }
    if (const std::optional<EventType> due = dueKind(lord, dice)) openEvent(lord, *due, period, now);
}

}  // namespace localserver
