// Chat, tasks, mail, shops, lord info, VIP, the first-recharge gift, sign-in and the developer grants.
#include "localserver/handlers/handlers.h"
#include "proto/task.pb.h"

namespace localserver {
namespace {

using namespace protocol;

/// The guide asks whether a task is done. A task he has not been given yet is under way.
void checkTask(Context& context, const CheckTaskRequest& request, CheckTaskResponse& response) {
    require(context.cfg.task.find(request.taskcfgid()), "REQUEST_PARAM_INVALID");
    TaskData& entry = *response.mutable_taskdata();
    entry.set_taskid(request.taskcfgid());
    entry.set_status(1);
    for (const TaskData& task : context.lord().services().tasks()) {
        if (task.taskid() == request.taskcfgid()) entry = task;
    }
}

void addTaskHandlers(Router& router) {
    router.on<CheckTaskRequest>(checkTask);
}

}  // namespace

const Feature kServices = {
    .addHandlers = addTaskHandlers,
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
