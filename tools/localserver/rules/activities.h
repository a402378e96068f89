// The server-open activity: for the first week of a lord's play, rewards for levels, power, days and stages reached.
#pragma once

#include <string>

#include "localserver/options.h"
#include "proto/activity.pb.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

/// How many days the activities run, the first visit's day included.
inline constexpr int kActivityDays = 7;

/// The number of the day that `now` falls in, counted from the Unix epoch in the server's time zone.
int dayOf(Millis now, Millis utcOffset);

/// The activities that run for him today, in the order of their tabs; none once his first week is over.
std::vector<protocol::ActivityData> runningActivities(const Lord& lord, int today);

/// "活动时间：12月29日—1月4日". Refuses an id that is not running (ACTIVITY_NOT_FOUND).
std::string dateInfoOf(const Lord& lord, int activityId, int today);

/// Its steps as he stands now. `power` is his total, as his snapshot has it.
std::vector<protocol::ActivityStepData> stepsOf(const tables::Config& cfg, const Lord& lord, int activityId, int power);

/// Gives him a step's rewards. The step is counted from 1. Refuses, in this order: an activity that is unknown
/// (ACTIVITY_NOT_FOUND) or over (ACTIVITY_TIME_OUT), a step that it does not have (REQUEST_PARAM_INVALID), one already
/// claimed (ACTIVITY_REWARD_HAS_GET), and one whose condition he has not met (ACTIVITY_REWARD_CAN_NOT_GET).
void claimStep(const tables::Config& cfg, Lord& lord, int activityId, int step, int power, int today);

/// Notes the day of his first visit and counts the days on which he plays.
void notePlayedDay(Lord& lord, int today);

}  // namespace localserver
