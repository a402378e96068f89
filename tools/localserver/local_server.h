// The stand-in for the account server and the game server, for play and for tests.
#pragma once

#include "localserver/account/account_server.h"
#include "localserver/account/accounts.h"
#include "localserver/game/game_server.h"
#include "localserver/store.h"

namespace localserver {

/// Listens from construction on, or throws. The account server answers from its own threads; the game server works
/// only inside `game.poll`.
struct LocalServer {
    LocalServer(const tables::Config& cfg, const Options& options)
        : store(options.dataFolder),
          accounts(store, options),
          game(cfg, store, accounts, options),
          web(accounts, options) {}

    Store store;
    Accounts accounts;
    /// Before `web`, because it is the one that refuses a host outside the loopback network.
    GameServer game;
    AccountServer web;
};

}  // namespace localserver
