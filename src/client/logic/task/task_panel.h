// The main-line and daily tasks: their progress, their rewards, and the way to where each is done.
#pragma once

#include <vector>

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"
#include "proto/task.pb.h"

namespace tables {
struct TaskRow;
}

namespace morvex {

class TaskPanel : public Screen {
public:
    TaskPanel();

    /// Redraws the marks and the list of the chosen tab from the last list received for it.
    void createMain();
    /// Sends the player where a task of that kind is done.
    void goToFunc(int completeType, int target);
    /// Asks again for the chosen tab's list; its reply redraws it.
    void reload();
    void close() override;

    /// The chosen tab: 1 the main line, 2 the daily tasks.
    int curClass = 1;

private:
    using Tasks = std::vector<protocol::TaskData>;

    void selectTab(size_t index);
    void storeTasks(const google::protobuf::RepeatedPtrField<protocol::TaskData>& tasks);
    void drawRow(engine::Node& row, const protocol::TaskData& task, const tables::TaskRow& config);
    void drawRewards(engine::Node& row, const tables::TaskRow& config, engine::Vec2 start);
    void drawButton(engine::Node& row, const protocol::TaskData& task, const tables::TaskRow& config);
    void claim(int taskId);

    void onNetCallback(const Reply<protocol::InitTaskResponse>& reply);
    void rewardNetCallback(const Reply<protocol::GetTaskRewardResponse>& reply);
    void guideCheckNetCallback(const Reply<protocol::CheckTaskResponse>& reply);

    engine::Widget& root_;
    engine::Node& centerPanel;
    /// The selected look and the button of the main line, then of the daily tasks.
    std::vector<engine::Widget*> tabs;
    TabPairs<size_t> tabPairs_;
    Tasks permanentTask;
    Tasks dailyTask;
};

}  // namespace morvex
