// The server-open activity and the turntable lottery.
#include "localserver/handlers/handlers.h"
#include "localserver/rules/activities.h"
#include "localserver/rules/turntable.h"

namespace localserver {
namespace {

using namespace protocol;

constexpr int kRankingRows = 10;

// The day number at the caller's clock, shifted by the configured offset; every handler here that
// needs a day takes it from this function.
int today(const Context& context) {
    return dayOf(context.now, context.realm.options.utcOffset);
}

void initActivities(Context& context, const ServerOpenActivityInitRequest&, ServerOpenActivityInitResponse& response) {
    // Comes before the list is built, so that the list is drawn from a lord whose visit today is
    // already noted.
    notePlayedDay(context.lord(), today(context));
    for (ActivityData& entry : runningActivities(context.lord(), today(context)))
        *response.add_activitylist() = std::move(entry);
}

// A template because showing and claiming answer with different message types that share the id
// and the step list. Power is read from a fresh snapshot, the same source that the claim uses.
template <class Response>
void listSteps(Context& context, int activityId, Response& response) {
    response.set_id(activityId);
    for (ActivityStepData& step : stepsOf(context.cfg, context.lord(), activityId, context.snapshot().power()))
        *response.add_steplist() = std::move(step);
}

void showActivity(Context& context, const StepActivityMsgRequest& request, StepActivityMsgResponse& response) {
    response.set_dateinfo(dateInfoOf(context.lord(), request.id(), today(context)));
    listSteps(context, request.id(), response);
}

void claimActivityStep(Context& context, const StepActivityGetRewardRequest& request,
                       StepActivityGetRewardResponse& response) {
    // The claim goes first, so the steps listed afterwards are those of the lord as the claim left
    // him. If it throws, no list is made.
    claimStep(context.cfg, context.lord(), request.id(), request.step(), context.snapshot().power(), today(context));
    listSteps(context, request.id(), response);
}

void initTurntable(Context& context, const TurntableInitRequest&, TurntableInitResponse& response) {
    const ActivityWorld& pool = context.view().activity();
    // Tests for presence and not for zero: the base amount stands in only until a jackpot has been
    // stored, and a stored 0 is shown as 0.
    response.set_award(pool.has_jackpot() ? pool.jackpot() : kJackpotBase);
    for (TurntableRankData& row : turntableRanking(context.view(), kRankingRows))
        *response.add_turntabledata() = std::move(row);
    for (const char* slot : turntableSlots()) response.add_adware(slot);
}

void playTurntable(Context& context, const TurntablePlayRequest&, TurntablePlayResponse& response) {
    // The spin gets the lord and the world's activity state to change, so the pool is shared by
    // all lords; showing the turntable only reads that state through the view.
    const Spin spin = spinTurntable(context.cfg, context.lord(), *context.world().mutable_activity(), context.dice);
    response.set_index(spin.index);
    response.set_cfgid(spin.cfgId);
    response.set_count(spin.count);
}

void addActivityHandlers(Router& router) {
    // Only the request type is named, since the response type is deduced from the handler. With no
    // access given, each of these routes requires a logged-in caller.
    router.on<ServerOpenActivityInitRequest>(initActivities);
    router.on<StepActivityMsgRequest>(showActivity);
    router.on<StepActivityGetRewardRequest>(claimActivityStep);
    router.on<TurntableInitRequest>(initTurntable);
    router.on<TurntablePlayRequest>(playTurntable);
}

}  // namespace

// Steps and turntable travel in their own responses, so describe adds nothing to the role data.
const Feature kActivity = {
    .addHandlers = addActivityHandlers,
    .beginDay =
        [](const tables::Config&, Lord& lord) {
            ActivityLord& share = *lord.mutable_activity();
            // Days count only once a first day is set: a lord with a first day and a count of 2
            // goes to 3, while one without it keeps his count unchanged.
            if (share.has_firstday()) share.set_daysplayed(share.daysplayed() + 1);
        },
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
