// Plays one lord through the bag, the collection book and their dialogs, giving him items on the server and checking
// the client's lord against the server's.
#pragma once

#include "localserver/rules/holdings.h"
#include "tests/support/game_driver.h"

namespace testkit {

class ItemDriver : public GameDriver {
public:
    /// Logs in as the account, with a new lord of its own.
    explicit ItemDriver(std::string account);

    /// Grants on the server, and waits until the client's lord holds the items too.
    void give(const std::vector<tables::Award>& awards);
    /// The client's lord and the server's agree on his bag, his silver and the levels, experience and stars of his
    /// generals.
    void expectSameLord();

    const localserver::Lord& lordOnServer() { return server().lord(account); }
    int heldOnServer(int id) { return localserver::amountOf(lordOnServer(), id); }

    const std::string account;
};

}  // namespace testkit
