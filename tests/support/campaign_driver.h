// Plays campaign stages by taps, as a lord who picks his strongest generals.
#pragma once

#include "tests/support/game_driver.h"

namespace testkit {

class CampaignDriver : public GameDriver {
public:
    /// Logs in as a new lord who chose that general.
    void foundLord(const std::string& account, int general);

    /// From the stage dialog: fills the team's free slots and starts the fight.
    void setOut();
    /// Taps every super skill as it comes ready, until the condition holds.
    void fightUntil(const std::string& what, const std::function<bool()>& condition);
    void fightToTheEnd();
    /// Taps away the result card, and the notices and offers that come with it.
    void dismissResult();
    void dismissNotices();
};

}  // namespace testkit
