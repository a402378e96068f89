// The first-recharge gift: what it holds, and its claim, which the server allows or refuses.
#pragma once

#include "client/net/reply.h"
#include "client/widgets/screen.h"

namespace protocol {
class VipGetFirstRechargeResponse;
}

namespace morvex {

class FirstPayPanel : public Screen {
public:
    FirstPayPanel();

private:
    void drawBox(int box, const std::string& picture, double scale, const std::string& badge, const std::string& name);
    void onNetCallback(const Reply<protocol::VipGetFirstRechargeResponse>& reply);

    engine::Widget& root_;
};

}  // namespace morvex
