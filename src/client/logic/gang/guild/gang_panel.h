// The guild window of a lord in a guild: the members tab and the compound tab in one content area.
#pragma once

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"
#include "proto/guild.pb.h"

namespace morvex {

class GangPanel : public Screen {
public:
    GangPanel();
    void close() override;

    enum Tab { kMembers = 1, kBuildings = 2, kEvent = 3 };
    static constexpr int kTabs = 3;

    /// The active tab's panel while a window is open.
    static engine::Weak<engine::Widget> childPanel;
    /// The red dot on the compound tab while the lord has not prayed today.
    static engine::Weak<engine::Node> mark;

private:
    template <class Response>
    void onNetCallback(const Reply<Response>& reply);
    void selectTab(int tab);

    engine::Widget& root_;
    TabPairs<int> tabs_;
};

}  // namespace morvex
