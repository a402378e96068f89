// The server-open activity: the running activities as tabs, and the steps of the chosen one with their rewards.
#pragma once

#include <optional>
#include <vector>

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "proto/activity.pb.h"

namespace morvex {

/// Claims whatever step the player asks for; the server judges whether its condition is met.
class ServerOpenActivityPanel : public Screen {
public:
    ServerOpenActivityPanel();

private:
    void onInit(const Reply<protocol::ServerOpenActivityInitResponse>& reply);
    void onSteps(const Reply<protocol::StepActivityMsgResponse>& reply);
    void onClaim(const Reply<protocol::StepActivityGetRewardResponse>& reply);

    void drawTabs();
    void select(std::size_t index);
    /// Whether a reply about that activity still belongs to the tab that is shown.
    bool isShown(const std::optional<int>& activityId) const;
    void drawSteps();
    std::unique_ptr<engine::Widget> stepRow(int position, const protocol::ActivityStepData& step);

    engine::Widget& root_;
    std::vector<protocol::ActivityData> activityList;
    std::optional<protocol::ActivityData> selectItem;
    std::vector<protocol::ActivityStepData> stepList;
    std::vector<engine::Weak<engine::Node>> selectedLooks_;
};

}  // namespace morvex
