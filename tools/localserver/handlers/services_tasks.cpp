// The task screen's requests, and the guide's question whether a task is done.
#include "localserver/handlers/services.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/tasks.h"

namespace localserver {
namespace {

using namespace protocol;

void fillLine(Context& context, int line, google::protobuf::RepeatedPtrField<TaskData>& list) {
    for (TaskData& entry : tasksOf(context.cfg, context.lord(), line)) *list.Add() = std::move(entry);
}

void initTask(Context& context, const InitTaskRequest& request, InitTaskResponse& response) {
    require(request.type() == kMainLine || request.type() == kDailyLine, "REQUEST_PARAM_INVALID");
    ensureTaskDay(context.cfg, context.lord());
    fillLine(context, request.type(), *response.mutable_taskdata());
}

void getTaskReward(Context& context, const GetTaskRewardRequest& request, GetTaskRewardResponse& response) {
    ensureTaskDay(context.cfg, context.lord());
    claimTask(context.cfg, context.lord(), request.taskcfgid());
    fillLine(context, context.cfg.task.at(request.taskcfgid()).type, *response.mutable_taskdata());
}

/// The guide asks whether a task is done, five times a second while it waits, so this reads without a copy.
void checkTask(Context& context, const CheckTaskRequest& request, CheckTaskResponse& response) {
    const tables::TaskRow* task = context.cfg.task.find(request.taskcfgid());
    require(task, "REQUEST_PARAM_INVALID");
    const Lord* lord = findLord(context.view(), context.caller.passport);
    require(lord, "ROLE_NOT_CREATED");
    *response.mutable_taskdata() = taskOf(context.cfg, *lord, *task);
}

}  // namespace

void addTaskHandlers(Router& router) {
    router.on<InitTaskRequest>(initTask);
    router.on<GetTaskRewardRequest>(getTaskReward);
    router.on<CheckTaskRequest>(checkTask);
}

}  // namespace localserver
