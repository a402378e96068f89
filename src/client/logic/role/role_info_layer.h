// The lord's own profile, and from it his portrait, the settings with the two sound switches, and gift codes.
#pragma once

#include <array>

#include "client/net/reply.h"
#include "client/widgets/dialog.h"
#include "client/widgets/screen.h"

namespace protocol {
class GiftCodeExchangeResponse;
class RoleChangeFigureResponse;
class RoleChangeSoundResponse;
class RoleData;
}  // namespace protocol

namespace morvex {

class RoleInfoLayer : public Screen {
public:
    /// The portraits on offer, in the order in which they are shown.
    static constexpr std::array kFigures = {1037, 1013, 1012, 1016, 1036, 1047, 1026, 1021, 1034, 1033, 1011, 1038};

    RoleInfoLayer();

    /// The generals' level cap that his level gives.
    static int generalLevelCap(int level);
    /// "已满级" at the top level, else his experience against the next level's.
    static std::string expText(int level, std::int64_t exp);

    void refresh();

private:
    void loadRoleInfo();
    void openSettings();
    void openGiftCode();
    void openFigurePicker();
    void drawSwitches();
    void onNetCallback(const protocol::RoleData& roleData);
    void onGiftCodeCallback(const Reply<protocol::GiftCodeExchangeResponse>& reply);

    engine::Widget& root_;
    engine::Weak<Dialog> settings_;
};

}  // namespace morvex
