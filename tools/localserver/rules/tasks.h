// The lord's tasks: what each kind of task counts, how far he has come, and what a finished one gives.
#pragma once

#include <vector>

#include "proto/task.pb.h"
#include "rules/tasks.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

enum TaskLine { kMainLine = 1, kDailyLine = 2 };

enum TaskStatus { kTaskUnderWay = 1, kTaskDone = 2, kTaskClaimed = 3 };

/// Kinds of task (`completeType`) that count deeds which leave no fact behind: the handlers that serve such a deed
/// call `countDeed`.
enum TaskDeed { kArenaFight = 9, kTenKillFight = 10 };

void countDeed(Lord& lord, TaskDeed deed, int times = 1);

/// The tasks of a line that he sees, in the table's order: the main line's until he has claimed them, every daily one.
std::vector<protocol::TaskData> tasksOf(const tables::Config& cfg, const Lord& lord, int line);
/// One task of the table, whether he sees it or not.
protocol::TaskData taskOf(const tables::Config& cfg, const Lord& lord, const tables::TaskRow& task);
bool hasRewardWaiting(const tables::Config& cfg, const Lord& lord, int line);

/// Gives the reward of a finished task once; refuses any other.
void claimTask(const tables::Config& cfg, Lord& lord, int taskId);

/// Takes the day's starting figures, against which daily tasks count: at midnight, or at the first look of a lord
/// who has none yet.
void startTaskDay(const tables::Config& cfg, Lord& lord);
void ensureTaskDay(const tables::Config& cfg, Lord& lord);

/// What he has paid since the day began.
std::int64_t payToday(const Lord& lord);

/// What a task of kind 17 gives in place of its second reward when it names none: sweep tickets by his VIP level.
using rules::dailyTicketsOf;

}  // namespace localserver
