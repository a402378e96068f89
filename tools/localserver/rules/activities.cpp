/*
 * Shows and pays the rewards of a lord's first week. A fixed table gives each activity a goal and
 * steps with rising targets; progress is read from the lord's save when asked for, not stored per
 * step. What is stored is the day of his first visit, which opens the week, and one key for each
 * step claimed. `stepsOf` and `claimStep` judge by the same progress and the same keys, so a step
 * shown as claimable can be claimed while the week lasts.
 */
#include "localserver/rules/activities.h"

#include <fmt/format.h>

#include <chrono>

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"

namespace localserver {
namespace {

enum class Goal { kLevel, kPower, kDays, kStages };

// One reward level of an activity. Its place in the list, counted from 1, is its number in
// requests and in the saved claims.
struct Step {
    int target;
    std::vector<tables::Award> rewards;
};

struct Activity {
    int id;
    const char* name;
    Goal goal;
    const char* tip;  // the condition, with the target for "{}"
    std::vector<Step> steps;
};

const std::vector<Activity>& activities() {
    using tables::kIngots;
    using tables::kSilver;
    // Saved claims refer to these ids and step places, so reordering or inserting steps would
    // attach old claims to other rewards. New steps belong at the end.
    static const std::vector<Activity> table = {
        {1,
         "冲级有礼",
         Goal::kLevel,
         "主公等级达到{}级",
         {{10, {{kSilver, 20000}, {10010, 5}}},
          {20, {{kIngots, 50}, {10023, 10}}},
          {30, {{kIngots, 100}, {10011, 5}}},
          {40, {{kIngots, 200}, {10021, 2}}},
          {50, {{kIngots, 300}, {10022, 1}}}}},
        {2,
         "战力比拼",
         Goal::kPower,
         "总战力达到{}",
         {{3000, {{kSilver, 30000}}},
          {8000, {{kIngots, 80}, {10009, 5}}},
          {20000, {{kIngots, 150}, {10018, 2}}},
          {50000, {{kIngots, 300}, {10022, 1}}}}},
        {3,
         "七日登录",
         Goal::kDays,
         "累计登录{}天",
         {{1, {{kSilver, 10000}, {tables::kStamina, 30}}},
          {2, {{kIngots, 30}}},
          {3, {{10019, 1}}},
          {5, {{kIngots, 100}, {10023, 20}}},
          {7, {{kIngots, 200}, {11018, 20}}}}},
        {4,
         "闯关达人",
         Goal::kStages,
         "通关{}个关卡",
         {{5, {{kSilver, 20000}}},
          {15, {{kIngots, 60}, {10020, 1}}},
          {30, {{kIngots, 120}, {10012, 5}}},
          {60, {{kIngots, 240}, {10013, 5}}}}},
    };
    return table;
}

// Null for an unknown id. The pointer stays valid, as the table is static and constant.
const Activity* findActivity(int id) {
    const auto found = std::ranges::find(activities(), id, &Activity::id);
    return found == activities().end() ? nullptr : &*found;
}

// A lord without a first day counts as being in his week. With first day 100 the activities run on
// days 100 to 106 and are over on day 107.
bool runs(const Lord& lord, int today) {
    return !lord.activity().has_firstday() || today < lord.activity().firstday() + kActivityDays;
}

int progressOf(const Lord& lord, Goal goal, int power) {
    switch (goal) {
        case Goal::kLevel: return lord.role().level();
        case Goal::kPower: return power;
        case Goal::kDays: return std::max(1, lord.activity().daysplayed());
        // Counts the stage entries in his save, whichever stages they are.
        case Goal::kStages: return lord.role().campdata_size();
    }
    return 0;
}

// Packs both numbers into one saved integer: activity 2, step 3 gives 203. Keys stay distinct only
// while an activity has fewer than 100 steps.
int claimKey(int activityId, int step) {
    return activityId * 100 + step;
}

bool isClaimed(const Lord& lord, int activityId, int step) {
    return std::ranges::find(lord.activity().claimed(), claimKey(activityId, step)) != lord.activity().claimed().end();
}

std::string dateText(int day) {
    // Goes through the calendar, so month lengths and leap years come out right. Day 0 is 1
    // January 1970 and gives "1月1日".
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    return fmt::format("{}月{}日", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

}  // namespace

int dayOf(Millis now, Millis utcOffset) {
    const Millis local = now + utcOffset;
    // Rounds down on both sides of the epoch, where plain division would round toward zero: local
    // time -1 falls in day -1, not in day 0.
    return static_cast<int>(local >= 0 ? local / kDay : (local - kDay + 1) / kDay);
}

std::vector<protocol::ActivityData> runningActivities(const Lord& lord, int today) {
    std::vector<protocol::ActivityData> running;
    if (!runs(lord, today)) return running;
    for (const Activity& activity : activities()) {
        protocol::ActivityData& entry = running.emplace_back();
        entry.set_id(activity.id);
        entry.set_name(activity.name);
    }
    return running;
}

std::string dateInfoOf(const Lord& lord, int activityId, int today) {
    require(findActivity(activityId), "ACTIVITY_NOT_FOUND");
    // Before his first visit is noted, today stands in for the first day, in keeping with `runs`.
    const int first = lord.activity().has_firstday() ? lord.activity().firstday() : today;
    // The last day shown is the last on which he can claim, hence the -1: first day 100 shows days
    // 100 to 106.
    return fmt::format("活动时间：{}—{}", dateText(first), dateText(first + kActivityDays - 1));
}

std::vector<protocol::ActivityStepData> stepsOf(const tables::Config&, const Lord& lord, int activityId, int power) {
    const Activity* activity = findActivity(activityId);
    require(activity, "ACTIVITY_NOT_FOUND");
    const int progress = progressOf(lord, activity->goal, power);
    std::vector<protocol::ActivityStepData> steps;
    for (int i = 0; i < std::ssize(activity->steps); ++i) {
        const Step& step = activity->steps[i];
        protocol::ActivityStepData& entry = steps.emplace_back();
        // The tip is chosen at run time, so fmt cannot check it while compiling; each tip in the
        // table must hold exactly one "{}" for the target.
        entry.set_tip(fmt::format(fmt::runtime(activity->tip), step.target));
        // 2 is claimed, 1 can be claimed, 0 is not reached yet. Claimed is tested first, so a step
        // stays at 2 even if his power drops below the target afterwards.
        entry.set_state(isClaimed(lord, activityId, i + 1) ? 2 : progress >= step.target ? 1 : 0);
        for (const tables::Award& reward : step.rewards) {
            protocol::ActivityReward& shown = *entry.add_rewardlist();
            shown.set_cfgid(reward.id);
            shown.set_amount(reward.amount);
        }
    }
    return steps;
}

void claimStep(const tables::Config& cfg, Lord& lord, int activityId, int step, int power, int today) {
    const Activity* activity = findActivity(activityId);
    require(activity, "ACTIVITY_NOT_FOUND");
    require(runs(lord, today), "ACTIVITY_TIME_OUT");
    // Must come before the lookup below, which indexes with `step - 1` and would read outside the
    // list for 0 or for a step past the end.
    require(step >= 1 && step <= std::ssize(activity->steps), "REQUEST_PARAM_INVALID");
    require(!isClaimed(lord, activityId, step), "ACTIVITY_REWARD_HAS_GET");
    const Step& chosen = activity->steps[step - 1];
    require(progressOf(lord, activity->goal, power) >= chosen.target, "ACTIVITY_REWARD_CAN_NOT_GET");
    // The key is what makes a second request for the same step fail the check above.
    lord.mutable_activity()->add_claimed(claimKey(activityId, step));
    grant(cfg, lord, chosen.rewards);
}

void notePlayedDay(Lord& lord, int today) {
    ActivityLord& share = *lord.mutable_activity();
    if (!share.has_firstday()) {
        share.set_firstday(today);
        share.set_daysplayed(1);
    }
}

}  // namespace localserver
