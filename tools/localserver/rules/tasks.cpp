/*
 * Works out how far a lord has come on his tasks and pays out the finished ones. Progress is not
 * saved: `progressOf` computes it on demand from the role, the counted deeds or the figures taken
 * at the start of the day, and `taskOf` turns it into text and a status on which listing and
 * claiming both rely. What is saved is the tallies, the claimed ids and the mark that a day has
 * started. Daily tasks that count a gain stand at 0 until `startTaskDay` has run, so
 * `ensureTaskDay` belongs before the first look at them.
 */
#include "localserver/rules/tasks.h"

#include <algorithm>
#include <numeric>

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "rules/tasks.h"

namespace localserver {
namespace {

using protocol::RoleData;
using protocol::TaskData;
using tables::TaskRow;

// This kind has no row in `kMeasures`, because `progressOf` answers it before it looks there.
constexpr int kClearStage = 1;
// Its measure is a constant 1, so with a goal of 1 the task is done without any deed. `claimTask`
// treats its second reward specially.
constexpr int kDailyTickets = 17;

/// A counter is started again by the server each day; a total only grows, so a daily task counts what it gained
/// since the day began; a state is either reached or not; a deed is counted by the handler that serves it.
enum class Kind { kCounter, kTotal, kState, kDeed };

// `value` is null for deeds, so the kind has to be checked before the function is called.
struct Measure {
    int completeType;
    Kind kind;
    std::int64_t (*value)(const tables::Config& cfg, const Lord& lord);
};

std::int64_t stars(const tables::Config&, const Lord& lord) {
    const auto& records = lord.role().campdata();
    return std::accumulate(records.begin(), records.end(), std::int64_t{0},
                           [](std::int64_t sum, const protocol::CampData& record) { return sum + record.star(); });
}

// The role stores the fights left, not those fought: a stage with 3 daily fights and 1 left counts
// as 2. A stage with more left than its daily number counts as 0 instead of lowering the sum.
std::int64_t eliteFightsToday(const tables::Config& cfg, const Lord& lord) {
    std::int64_t fights = 0;
    for (const protocol::CampData& record : lord.role().campdata()) {
        const tables::CampRow* stage = cfg.camp.find(record.id());
        if (stage && !stage->isMainLine())
            fights += std::max<std::int64_t>(0, stage->dailyFights() - record.leftcount());
    }
    return fights;
}

// These are the levels as the role stores them. The extra levels that `describeUnit` adds go into
// its own copy and do not count here.
std::int64_t skillLevels(const tables::Config&, const Lord& lord) {
    std::int64_t levels = 0;
    for (const protocol::GeneralData& unit : lord.role().generalsdata()) {
        for (const protocol::SkillData& skill : unit.skilldata()) levels += skill.skilllevel();
    }
    return levels;
}

std::int64_t generals(const tables::Config&, const Lord& lord) {
    return std::ranges::count(lord.role().generalsdata(), 1, &protocol::GeneralData::type);
}

// A kind without a row stays at 0 progress. The `kTotal` rows are also the list from which
// `startTaskDay` takes its starting figures, so a change of kind here changes what is recorded
// each day.
constexpr Measure kMeasures[] = {
    {5, Kind::kCounter,
     [](const tables::Config&, const Lord& lord) -> std::int64_t { return lord.role().buysilvercount(); }},
    {7, Kind::kTotal, stars},
    {8, Kind::kCounter, eliteFightsToday},
    {kArenaFight, Kind::kDeed, nullptr},
    {kTenKillFight, Kind::kDeed, nullptr},
    {11, Kind::kTotal, skillLevels},
    {12, Kind::kState, [](const tables::Config&, const Lord& lord) -> std::int64_t { return lord.role().ispray(); }},
    {13, Kind::kState, [](const tables::Config&, const Lord& lord) -> std::int64_t { return lord.guardid() > 0; }},
    {14, Kind::kTotal, generals},
    {15, Kind::kCounter,
     [](const tables::Config&, const Lord& lord) -> std::int64_t { return lord.role().gangcitybattlecount(); }},
    {16, Kind::kCounter,
     [](const tables::Config&, const Lord& lord) -> std::int64_t { return lord.role().buyphycount(); }},
    {kDailyTickets, Kind::kState, [](const tables::Config&, const Lord&) -> std::int64_t { return 1; }},
    {18, Kind::kState, [](const tables::Config&, const Lord& lord) -> std::int64_t { return lord.role().vip(); }},
    {19, Kind::kTotal, [](const tables::Config&, const Lord& lord) -> std::int64_t { return lord.role().pay(); }},
};

const Measure* measureOf(int completeType) {
    const Measure* found = std::ranges::find(kMeasures, completeType, &Measure::completeType);
    return found == std::end(kMeasures) ? nullptr : found;
}

// A missing tally reads as 0, so no entries need to be made before the first deed.
std::int64_t tallyOf(const google::protobuf::RepeatedPtrField<Tally>& tallies, int completeType) {
    const auto found = std::ranges::find(tallies, completeType, &Tally::completetype);
    return found == tallies.end() ? 0 : found->value();
}

bool isClaimed(const Lord& lord, int taskId) {
    return std::ranges::count(lord.services().claimedtasks(), taskId) > 0;
}

/// How far he has come, against the goal of the task.
std::pair<std::int64_t, std::int64_t> progressOf(const tables::Config& cfg, const Lord& lord, const TaskRow& task) {
    // A record of the stage is enough, whatever its stars, so this is 0 or 1 against a goal of 1.
    if (task.completeType == kClearStage) {
        const int stage = task.var.empty() ? 0 : task.var.front();
        return {std::ranges::count(lord.role().campdata(), stage, &protocol::CampData::id) > 0, 1};
    }
    // The goal is the last number of the list and at least 1. With a goal of 0 the task would
    // count as done before anything had happened.
    const std::int64_t goal = task.var.empty() ? 1 : std::max(1, task.var.back());
    const Measure* measure = measureOf(task.completeType);
    if (!measure) return {0, goal};
    // Deeds are answered here, ahead of the call below, because their rows have no function to
    // call.
    if (measure->kind == Kind::kDeed) return {tallyOf(lord.services().deeds(), task.completeType), goal};
    const std::int64_t value = measure->value(cfg, lord);
    // Main-line tasks measure the whole total. A daily one takes off the morning's figure: 40
    // stars now and 37 at the start of the day make 3.
    if (measure->kind != Kind::kTotal || task.type != kDailyLine) return {value, goal};
    const bool started = lord.services().daystarted();
    // Without a starting figure the gain is unknown. Giving the full total here could finish a
    // daily task on the strength of past days.
    return {started ? value - tallyOf(lord.services().daystart(), task.completeType) : 0, goal};
}

}  // namespace

// The tally is shared by all tasks of this kind and lasts until `startTaskDay` clears it.
void countDeed(Lord& lord, TaskDeed deed, int times) {
    auto& deeds = *lord.mutable_services()->mutable_deeds();
    auto found = std::ranges::find(deeds, static_cast<int>(deed), &Tally::completetype);
    // A new tally starts with the value 0, so the addition below serves both cases.
    Tally& tally = found != deeds.end() ? *found : *deeds.Add();
    tally.set_completetype(deed);
    tally.set_value(tally.value() + times);
}

TaskData taskOf(const tables::Config& cfg, const Lord& lord, const TaskRow& task) {
    const auto [value, goal] = progressOf(cfg, lord, task);
    TaskData entry;
    entry.set_taskid(task.id);
    // Just the shown number is clamped: 12 against a goal of 5 reads "5/5". The status below
    // compares the unclamped value.
    entry.set_progress(std::to_string(std::clamp<std::int64_t>(value, 0, goal)) + "/" + std::to_string(goal));
    // The claim is looked at first, so a claimed task stays claimed even if its measure falls
    // below the goal later.
    if (isClaimed(lord, task.id)) {
        entry.set_status(kTaskClaimed);
    } else {
        entry.set_status(value >= goal ? kTaskDone : kTaskUnderWay);
    }
    return entry;
}

std::vector<TaskData> tasksOf(const tables::Config& cfg, const Lord& lord, int line) {
    std::vector<TaskData> entries;
    for (const TaskRow& task : cfg.task) {
        // A claimed daily task stays in the list with its claimed status until the next day
        // starts; a claimed main-line task drops out.
        if (task.type != line || (line == kMainLine && isClaimed(lord, task.id))) continue;
        entries.push_back(taskOf(cfg, lord, task));
    }
    return entries;
}

bool hasRewardWaiting(const tables::Config& cfg, const Lord& lord, int line) {
    return std::ranges::any_of(tasksOf(cfg, lord, line),
                               [](const TaskData& task) { return task.status() == kTaskDone; });
}

// 19 is the kind whose measure is `pay()`. As a `kTotal` row it has a starting figure once the day
// has started; before that the answer is 0, not his lifetime sum.
std::int64_t payToday(const Lord& lord) {
    if (!lord.services().daystarted()) return 0;
    return lord.role().pay() - tallyOf(lord.services().daystart(), 19);
}

void claimTask(const tables::Config& cfg, Lord& lord, int taskId) {
    const TaskRow* task = cfg.task.find(taskId);
    require(task, "REQUEST_PARAM_INVALID");
    // A task claimed before has the status `kTaskClaimed`, so this one check refuses both an
    // unfinished task and a second claim, before anything is given.
    require(taskOf(cfg, lord, *task).status() == kTaskDone, "TASK_NOT_FINISH");
    grant(cfg, lord, task->award1);
    if (task->completeType == kDailyTickets && task->award2.empty()) {
        grant(cfg, lord, rules::dailyTicketsOf(lord.role().vip()));
    } else {
        grant(cfg, lord, task->award2);
    }
    grant(cfg, lord, task->award3);
    lord.mutable_services()->add_claimedtasks(taskId);
}

// Both tallies are emptied before the new figures are added, so a repeated call leaves one entry
// per kind and not two.
void startTaskDay(const tables::Config& cfg, Lord& lord) {
    ServicesLord& services = *lord.mutable_services();
    services.clear_deeds();
    services.clear_daystart();
    for (const Measure& measure : kMeasures) {
        if (measure.kind != Kind::kTotal) continue;
        Tally& tally = *services.add_daystart();
        tally.set_completetype(measure.completeType);
        tally.set_value(measure.value(cfg, lord));
    }
    auto& claimed = *services.mutable_claimedtasks();
    // `remove_if` moves the ids to keep to the front and returns the leftover tail, which
    // `Truncate` then cuts off. From 3, 20, 4 with 20 a daily task, 3 and 4 remain. Ids that the
    // table no longer knows go too.
    const auto daily = std::ranges::remove_if(claimed, [&](int taskId) {
        const TaskRow* task = cfg.task.find(taskId);
        return !task || task->type == kDailyLine;
    });
    claimed.Truncate(static_cast<int>(daily.begin() - claimed.begin()));
    services.set_daystarted(true);
}

// It acts just once for a lord, since `startTaskDay` sets the mark it tests. A later day has to be
// started by calling `startTaskDay` itself.
void ensureTaskDay(const tables::Config& cfg, Lord& lord) {
    if (!lord.services().daystarted()) startTaskDay(cfg, lord);
}

}  // namespace localserver
