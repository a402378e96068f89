// The guild shrine: the guardian spirit's level and bonuses, the day's prayer and the prize wheel.
#pragma once

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "engine/core/scheduler.h"
#include "proto/guild.pb.h"

namespace morvex {

class GangAngelPanel : public Screen {
public:
    GangAngelPanel();
    void close() override;

    static constexpr int kBoxes = 6;
    static constexpr int kTopLevel = 12;

    /// Spins the wheel to box `index`, from box 1.
    void wheelAction(int index);
    /// The six bonus lines of a spirit of that level.
    static std::vector<std::string> bonusLines(int level);

private:
    template <class Response>
    void updateInfo(const Response& reply);
    void onNetCallback(const Reply<protocol::GangAngelInfoResponse>& reply);
    void onPrayCallback(const Reply<protocol::GangPrayResponse>& reply);
    void onAwardCallback(const Reply<protocol::GangAwardResponse>& reply);
    void step();

    engine::Widget& root_;
    engine::Widget& btnDraw;
    engine::Weak<engine::Node> focus;
    engine::Timer spinTimer;
    struct Spin {
        int target = 1;
        int position = 1;
        int rounds = 0;
        int countdown = 0;
        double delay = 0;
    } spin_;
    bool spinning = false;
};

}  // namespace morvex
