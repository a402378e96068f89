// The turntable lottery: twelve prizes round a wheel, the jackpot pool, the points ranking and the spin.
#pragma once

#include <cstdint>
#include <memory>

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "engine/core/scheduler.h"
#include "proto/activity.pb.h"

namespace morvex {

struct Role;

class TurntablePanel : public Screen {
public:
    TurntablePanel();
    void close() override;

    static constexpr int kSlots = 12;

private:
    struct Wheel {
        int index = 0;
        int cfgId = 0;
        std::int64_t count = 0;
        /// The lord before the spin, against whom the prize is told.
        std::shared_ptr<const Role> before;
        int position = 1;
        int laps = 0;
        double delay = 0.01;
        int countdown = 0;
    };

    void onInit(const Reply<protocol::TurntableInitResponse>& reply);
    void onPlay(const Reply<protocol::TurntablePlayResponse>& reply);
    void spin();
    void drawRanking(const protocol::TurntableInitResponse& reply);
    void drawSlots(const protocol::TurntableInitResponse& reply);
    void runWheel(Wheel wheel);
    void tick();
    void stopWheel();
    void setButtonsEnabled(bool enabled);

    engine::Widget& root_;
    engine::Widget& btnTurn;
    bool isInit = false;
    engine::Weak<engine::Node> focus;
    engine::Timer searchHandler;
    Wheel wheel_;
};

}  // namespace morvex
