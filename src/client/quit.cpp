/*
 * Either the native side or our own dialog handles leaving the game, never both.
 */
#include "client/quit.h"

#include "client/base/config.h"
#include "client/game.h"
#include "client/widgets/messages.h"
#include "native/sdk_helper.h"

namespace morvex {

void askToQuit() {
    if (isNativeChannel()) return my::SdkHelper().goToLogout();
    confirm("是否退出游戏", [] { game().stop(); });
}

}  // namespace morvex
