// The registry's entries whose screens are not written yet. Each leaves this file when its screen arrives.
#include "client/public/log.h"
#include "client/screens.h"
#include "client/views.h"
#include "engine/ui/widget.h"

namespace morvex::screens {
namespace {

void unwritten(const char* screen) {
    cclog("%s is not written yet", screen);
}

}  // namespace

void openBossAttackPanel(int, int) {
    unwritten("BossAttackPanel");
}

void openGuardPanel(int, const protocol::GuardNpcData&) {
    unwritten("GuardPanel");
}

}  // namespace morvex::screens
